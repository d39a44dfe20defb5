/*
 * Keeps a flat list of catalogue items with their name and other texts in search form, and answers
 * a typed text with the indices of the matching entries, ranked by where the text occurs. index()
 * rebuilds the list in favourites, programs, settings order, and find() ranks each entry. A stable
 * sort keeps that order within a rank.
 */
#include "catalogue/program_search.h"

#include <algorithm>
#include <optional>

#include "base/utf.h"
#include "catalogue/catalogue.h"
#include "platform/search_text.h"

namespace {

// How well a text matched, best first.
enum class Rank { name_start, name_word, other_word, in_name, in_other };

bool starts_word(std::u16string_view text, size_t at) { return at == 0 || text[at - 1] == u' '; }

// Whether `needle` occurs in `text`, and whether at the start of a word.
std::optional<bool> occurs(std::u16string_view text, std::u16string_view needle) {
  // Stays empty until the first occurrence, so no occurrence at all gives nullopt; an occurrence
  // at a word start returns true at once.
  std::optional<bool> found;
  for (size_t at = text.find(needle); at != std::u16string_view::npos; at = text.find(needle, at + 1)) {
    if (starts_word(text, at)) return true;
    found = false;
  }
  return found;
}

}  // namespace

void ProgramSearch::index(const Catalogue& catalogue) {
  entries_.clear();
  for (const auto* list : {&catalogue.favorites_list(), &catalogue.applications_list(), &catalogue.settings_list()})
    for (const CatalogueItem& item : *list) add(item, catalogue.shortcut_of(item));
}

void ProgramSearch::add(const CatalogueItem& item, const ShortcutInfo* program) {
  // Items without a shortcut, such as settings, keep an empty others text and are found by name
  // only.
  Entry entry{item, platform::search_form(item.name), {}};
  if (program) {
    std::u16string others = program->generic_name;
    for (const std::u16string& keyword : program->keywords) others += u' ' + keyword;
    others += u' ' + from_utf8(program->desktop_id);
    entry.others = platform::search_form(others);
  }
  entries_.push_back(std::move(entry));
}

std::vector<size_t> ProgramSearch::find(std::u16string_view text) const {
  const std::u16string needle = platform::search_form(text);
  std::vector<std::pair<Rank, size_t>> found;
  if (needle.empty()) return {};
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& entry = entries_[i];
    if (const std::optional<bool> in_name = occurs(entry.name, needle)) {
      // For the needle "mail", the name "mail client" ranks name_start, "gnome mail" ranks
      // name_word and "gmailer" ranks in_name.
      const Rank rank = !*in_name ? Rank::in_name : entry.name.starts_with(needle) ? Rank::name_start : Rank::name_word;
      // A word elsewhere beats a part of the name.
      if (rank == Rank::in_name && occurs(entry.others, needle).value_or(false)) {
        found.emplace_back(Rank::other_word, i);
      } else {
        found.emplace_back(rank, i);
      }
    } else if (const std::optional<bool> in_others = occurs(entry.others, needle)) {
      found.emplace_back(*in_others ? Rank::other_word : Rank::in_other, i);
    }
  }
  // The enum's declaration order is the ranking, and the sort is stable, so entries of equal rank
  // keep their index order.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<size_t> indices;
  indices.reserve(found.size());
  for (const auto& [rank, index] : found) indices.push_back(index);
  return indices;
}
