// Parser of the "Desktop Entry" group: key=value lines, localised keys
// Name[ll_CC@mod], the value escapes and ";"-separated lists.
#include <cstdlib>

#include "platform/desktop_entries.h"
#include "base/utf.h"

namespace platform {
namespace {

constexpr size_t kMaxEntryBytes = 1 << 20;

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// The escapes of string values: \s \n \t \r \\; with `list`, also "\;".
// Any other backslash pair is kept as it is (Exec has quoting of its own).
std::string unescape(std::string_view value, bool list) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    const char next = value[i + 1];
    switch (next) {
      case 's': out += ' '; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case '\\': out += list ? "\\\\" : "\\"; break;
      case ';': out += "\\;"; break;  // split_list resolves it inside lists
      default: out += '\\'; out += next; break;
    }
    ++i;
  }
  return out;
}

// Splits a list value at unescaped ";" and undoes "\;" and "\\"; a trailing
// ";" ends the last element and makes no empty one.
std::vector<std::string> split_list(std::string_view value) {
  const std::string escaped = unescape(value, true);
  std::vector<std::string> items;
  std::string item;
  for (size_t i = 0; i < escaped.size(); ++i) {
    const char c = escaped[i];
    if (c == '\\' && i + 1 < escaped.size() && (escaped[i + 1] == ';' || escaped[i + 1] == '\\')) {
      item += escaped[++i];
    } else if (c == ';') {
      items.push_back(std::move(item));
      item.clear();
    } else {
      item += c;
    }
  }
  if (!item.empty()) items.push_back(std::move(item));
  return items;
}

bool is_true(std::string_view value) { return value == "true" || value == "1"; }

// A localised value and how well its locale matched (lower is better;
// the unlocalised key has the worst rank).
struct Localised {
  std::string value;
  size_t rank = SIZE_MAX;
  bool set = false;

  void offer(std::string_view text, size_t offered_rank) {
    if (set && offered_rank >= rank) return;
    value = text;
    rank = offered_rank;
    set = true;
  }
};

struct Fields {
  DesktopEntry entry;
  Localised name, comment, keywords;
};

void apply(Fields& fields, std::string_view key, std::string_view locale, std::string_view raw,
           const std::vector<std::string>& locale_keys) {
  size_t rank = locale_keys.size();  // the unlocalised value
  if (!locale.empty()) {
    rank = SIZE_MAX;
    for (size_t i = 0; i < locale_keys.size(); ++i)
      if (locale_keys[i] == locale) rank = i;
    if (rank == SIZE_MAX) return;  // a language the user does not read
  }
  if (key == "Name") return fields.name.offer(raw, rank);
  if (key == "Comment") return fields.comment.offer(raw, rank);
  if (key == "Keywords") return fields.keywords.offer(raw, rank);
  if (!locale.empty()) return;
  DesktopEntry& e = fields.entry;
  if (key == "Type") e.type = unescape(raw, false);
  else if (key == "Exec") e.exec = unescape(raw, false);
  else if (key == "TryExec") e.try_exec = unescape(raw, false);
  else if (key == "Icon") e.icon = unescape(raw, false);
  else if (key == "Path") e.working_dir = unescape(raw, false);
  else if (key == "URL") e.url = unescape(raw, false);
  else if (key == "X-Flatpak") e.flatpak_id = unescape(raw, false);
  else if (key == "StartupWMClass") e.startup_wm_class = unescape(raw, false);
  else if (key == "Categories") e.categories = split_list(raw);
  else if (key == "MimeType") e.mime_types = split_list(raw);
  else if (key == "OnlyShowIn") e.only_show_in = split_list(raw);
  else if (key == "NotShowIn") e.not_show_in = split_list(raw);
  else if (key == "NoDisplay") e.no_display = is_true(raw);
  else if (key == "Hidden") e.hidden = is_true(raw);
  else if (key == "Terminal") e.terminal = is_true(raw);
}

// "Name[de_AT]" -> ("Name", "de_AT"); false for a malformed key.
bool split_key(std::string_view full, std::string_view& key, std::string_view& locale) {
  key = full;
  locale = {};
  const size_t open = full.find('[');
  if (open != std::string_view::npos) {
    if (full.back() != ']' || open + 2 > full.size() - 1) return false;
    key = full.substr(0, open);
    locale = full.substr(open + 1, full.size() - open - 2);
  }
  return !key.empty();
}

}  // namespace

bool DesktopEntry::has_category(std::string_view category) const {
  for (const std::string& c : categories)
    if (c == category) return true;
  return false;
}

std::vector<std::string> user_locale_keys() {
  const char* value = nullptr;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    value = getenv(name);
    if (value && *value) break;
  }
  if (!value || !*value) return {};
  std::string text = value;
  std::string modifier;
  if (const size_t at = text.find('@'); at != std::string::npos) {
    modifier = text.substr(at);
    text.resize(at);
  }
  if (const size_t dot = text.find('.'); dot != std::string::npos) text.resize(dot);
  if (text.empty() || text == "C" || text == "POSIX") return {};
  std::string language = text;
  std::string country;
  if (const size_t bar = text.find('_'); bar != std::string::npos) {
    language = text.substr(0, bar);
    country = text.substr(bar);
  }
  std::vector<std::string> keys;
  if (!country.empty() && !modifier.empty()) keys.push_back(language + country + modifier);
  if (!country.empty()) keys.push_back(language + country);
  if (!modifier.empty()) keys.push_back(language + modifier);
  keys.push_back(language);
  return keys;
}

std::optional<DesktopEntry> parse_desktop_entry(std::string_view text, const std::vector<std::string>& locale_keys) {
  if (text.size() > kMaxEntryBytes) return std::nullopt;
  Fields fields;
  bool in_entry = false;
  bool seen_group = false;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      if (line.back() != ']') return std::nullopt;
      // Only the first group may be the entry; later groups are actions and extensions.
      in_entry = !seen_group && line == "[Desktop Entry]";
      if (!seen_group && !in_entry) return std::nullopt;
      seen_group = true;
      continue;
    }
    if (!in_entry) {
      if (!seen_group) return std::nullopt;  // a key before any group: not a desktop entry
      continue;
    }
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    std::string_view key, locale;
    if (!split_key(trim(line.substr(0, equals)), key, locale)) continue;
    apply(fields, key, locale, trim(line.substr(equals + 1)), locale_keys);
  }
  if (!seen_group) return std::nullopt;
  DesktopEntry& entry = fields.entry;
  entry.name = from_utf8(unescape(fields.name.value, false));
  entry.comment = from_utf8(unescape(fields.comment.value, false));
  for (const std::string& keyword : split_list(fields.keywords.value)) entry.keywords.push_back(from_utf8(keyword));
  return std::move(entry);
}

}  // namespace platform
