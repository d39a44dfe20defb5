// Parser of the "Desktop Entry" group: key=value lines, localised keys
// Name[ll_CC@mod], the value escapes and ";"-separated lists.
#include <cstdlib>
#include <optional>

#include "platform/desktop_entries.h"
#include "base/utf.h"

namespace platform {
namespace {

// Texts longer than 1 << 20 bytes (1,048,576) are refused by parse_desktop_entry before any line
// is read.
constexpr size_t kMaxEntryBytes = 1 << 20;

// Strips spaces and tabs from both ends, and a carriage return from the end only, so CRLF line
// ends leave no stray '\r' on keys or values; a line of blanks becomes empty.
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
    // A lone backslash as the last character has nothing to escape and is copied as it stands, so
    // "a\" stays "a\".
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
      // In list mode an escaped backslash stays doubled so split_list can tell it from one before
      // ';': for "a\\;b", the result keeps both backslashes, and split_list yields "a\" and "b"
      // instead of the single item "a;b".
      case '\\': out += list ? "\\\\" : "\\"; break;
      // Kept as the two characters in either mode; only split_list turns the pair into a literal
      // ';'.
      case ';': out += "\\;"; break;  // split_list resolves it inside lists
      default: out += '\\'; out += next; break;
    }
    // Skips the escaped character, which the switch has already consumed.
    ++i;
  }
  return out;
}

// Splits a list value at unescaped ";" and undoes "\;" and "\\"; a trailing
// ";" ends the last element and makes no empty one.
std::vector<std::string> split_list(std::string_view value) {
  // Resolves "\s", "\n", "\t" and "\r" first; "\\" and "\;" come out as pairs for the loop below
  // to resolve, so an escaped ';' never splits.
  const std::string escaped = unescape(value, true);
  std::vector<std::string> items;
  std::string item;
  for (size_t i = 0; i < escaped.size(); ++i) {
    const char c = escaped[i];
    // A backslash before anything other than ';' or another backslash is copied as an ordinary
    // character.
    if (c == '\\' && i + 1 < escaped.size() && (escaped[i + 1] == ';' || escaped[i + 1] == '\\')) {
      item += escaped[++i];
    } else if (c == ';') {
      items.push_back(std::move(item));
      item.clear();
    } else {
      item += c;
    }
  }
  // A trailing ';' leaves `item` empty, so nothing more is pushed: "a;b;" gives "a", "b", and an
  // empty value gives no elements.
  if (!item.empty()) items.push_back(std::move(item));
  return items;
}

// Only these two spellings count; "True", "yes" or an empty value are all false.
bool is_true(std::string_view value) { return value == "true" || value == "1"; }

// A localised value and how well its locale matched (lower is better;
// the unlocalised key has the worst rank).
struct Localised {
  std::string value;
  // SIZE_MAX until the first offer, so any real rank is better.
  size_t rank = SIZE_MAX;
  // Tells "never offered" from an offered empty value; named_actions drops actions whose Name was
  // never set.
  bool set = false;

  // The first offer is always taken; later ones only with a strictly lower rank, so among equal
  // ranks the first line in the file wins. With keys {"de_AT", "de"}, Name[de_AT] (rank 0) beats
  // Name[de] (1) and Name (2) in any order.
  void offer(std::string_view text, size_t offered_rank) {
    if (set && offered_rank >= rank) return;
    value = text;
    rank = offered_rank;
    set = true;
  }
};

// The fields of one "[Desktop Action id]" group; only Name is localised.
struct ActionFields {
  std::string id;
  Localised name;
  std::string exec, icon;
};

// Everything collected while reading; localised values are kept raw until the best locale is
// known, then unescaped once in parse_desktop_entry.
struct Fields {
  DesktopEntry entry;
  Localised name, generic_name, comment, keywords;
  std::vector<std::string> action_ids;
  // parse_desktop_entry keeps a pointer to the last element; it takes it right after each
  // push_back and drops it at the next group header, before any further push.
  std::vector<ActionFields> actions;  // the action groups, as found
};

// The rank of a key's locale among the user's (lower is better); the
// unlocalised key ranks last; none for a language the user does not read.
std::optional<size_t> locale_rank(std::string_view locale, const std::vector<std::string>& locale_keys) {
  // The unlocalised key ranks one past the last user key, so any matching locale beats it; with no
  // user keys it ranks 0.
  if (locale.empty()) return locale_keys.size();
  // Exact match only: "de_DE" does not match "de"; the fallback forms come from the order of
  // `locale_keys` built by user_locale_keys.
  for (size_t i = 0; i < locale_keys.size(); ++i)
    if (locale_keys[i] == locale) return i;
  // No rank makes the callers ignore the line altogether.
  return std::nullopt;
}

void apply_action(ActionFields& action, std::string_view key, std::string_view locale, std::string_view raw,
                  const std::vector<std::string>& locale_keys) {
  const std::optional<size_t> rank = locale_rank(locale, locale_keys);
  if (!rank) return;
  if (key == "Name") return action.name.offer(raw, *rank);
  // A localised Exec or Icon is ignored; an unlocalised one overwrites earlier lines, so the last
  // one wins. Keys other than Name, Exec and Icon are dropped.
  if (!locale.empty()) return;
  if (key == "Exec") action.exec = unescape(raw, false);
  else if (key == "Icon") action.icon = unescape(raw, false);
}

void apply(Fields& fields, std::string_view key, std::string_view locale, std::string_view raw,
           const std::vector<std::string>& locale_keys) {
  const std::optional<size_t> rank = locale_rank(locale, locale_keys);
  if (!rank) return;  // a language the user does not read
  if (key == "Name") return fields.name.offer(raw, *rank);
  if (key == "GenericName") return fields.generic_name.offer(raw, *rank);
  if (key == "Comment") return fields.comment.offer(raw, *rank);
  if (key == "Keywords") return fields.keywords.offer(raw, *rank);
  // Any other key with a locale tag is dropped.
  if (!locale.empty()) return;
  DesktopEntry& e = fields.entry;
  // Each plain key overwrites an earlier value, so the last line wins; keys not listed here are
  // ignored.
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
  else if (key == "Actions") fields.action_ids = split_list(raw);
}

// The actions that "Actions=" names and a group describes well enough to run.
std::vector<DesktopAction> named_actions(const Fields& fields) {
  // Results follow the order of the Actions= list, not the order of the groups in the file.
  std::vector<DesktopAction> actions;
  for (const std::string& id : fields.action_ids) {
    for (const ActionFields& group : fields.actions) {
      // Ids without a group, or whose group lacks a Name or Exec, are left out; if two groups
      // share an id, the first usable one is taken.
      if (group.id != id || !group.name.set || group.exec.empty()) continue;
      // Only the name needs unescaping here; Exec and Icon were unescaped as they were read.
      actions.push_back({id, from_utf8(unescape(group.name.value, false)), group.exec, group.icon});
      break;
    }
  }
  return actions;
}

// "Name[de_AT]" -> ("Name", "de_AT"); false for a malformed key.
bool split_key(std::string_view full, std::string_view& key, std::string_view& locale) {
  key = full;
  locale = {};
  const size_t open = full.find('[');
  if (open != std::string_view::npos) {
    // Needs a final ']' and at least one character between the brackets: "Name[]" (open 4, size 6)
    // fails since 6 > 5, while "Name[x]" passes with locale "x".
    if (full.back() != ']' || open + 2 > full.size() - 1) return false;
    key = full.substr(0, open);
    locale = full.substr(open + 1, full.size() - open - 2);
  }
  // A key that starts with '[', such as "[de]=x", has an empty key and is rejected.
  return !key.empty();
}

}  // namespace

// Exact, case-sensitive comparison against the parsed Categories list.
bool DesktopEntry::has_category(std::string_view category) const {
  for (const std::string& c : categories)
    if (c == category) return true;
  return false;
}

// The id without ".desktop" comes first ("org.example.App.desktop" gives "org.example.App"), then
// StartupWMClass; an id that is just ".desktop" is not stripped, and the two results may be equal.
std::vector<std::string> app_ids_of(const DesktopEntry& entry) {
  std::vector<std::string> ids;
  constexpr std::string_view kSuffix = ".desktop";
  if (entry.id.size() > kSuffix.size() && entry.id.ends_with(kSuffix))
    ids.push_back(entry.id.substr(0, entry.id.size() - kSuffix.size()));
  if (!entry.startup_wm_class.empty()) ids.push_back(entry.startup_wm_class);
  return ids;
}

std::vector<std::string> user_locale_keys() {
  const char* value = nullptr;
  // Takes the first of the three variables that is set and non-empty.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    value = getenv(name);
    if (value && *value) break;
  }
  // With no locale, only unlocalised keys count, at rank 0.
  if (!value || !*value) return {};
  std::string text = value;
  std::string modifier;
  // The modifier is cut off before the encoding and keeps its '@', so "de_AT.UTF-8@euro" leaves
  // text "de_AT.UTF-8" and modifier "@euro".
  if (const size_t at = text.find('@'); at != std::string::npos) {
    modifier = text.substr(at);
    text.resize(at);
  }
  if (const size_t dot = text.find('.'); dot != std::string::npos) text.resize(dot);
  // The C and POSIX locales use no localised keys.
  if (text.empty() || text == "C" || text == "POSIX") return {};
  std::string language = text;
  std::string country;
  if (const size_t bar = text.find('_'); bar != std::string::npos) {
    language = text.substr(0, bar);
    // The country keeps its leading '_' so the keys below are plain concatenations.
    country = text.substr(bar);
  }
  std::vector<std::string> keys;
  // From most to least specific; for "de_AT.UTF-8@euro" the list is "de_AT@euro", "de_AT",
  // "de@euro", "de", and the index is the rank.
  if (!country.empty() && !modifier.empty()) keys.push_back(language + country + modifier);
  if (!country.empty()) keys.push_back(language + country);
  if (!modifier.empty()) keys.push_back(language + modifier);
  keys.push_back(language);
  return keys;
}

std::optional<DesktopEntry> parse_desktop_entry(std::string_view text, const std::vector<std::string>& locale_keys) {
  if (text.size() > kMaxEntryBytes) return std::nullopt;
  Fields fields;
  constexpr std::string_view kActionGroup = "[Desktop Action ";
  bool in_entry = false;
  bool seen_group = false;
  ActionFields* action = nullptr;  // the action group being read
  while (!text.empty()) {
    // The last line may lack a newline: find gives npos, substr takes the rest and the whole text
    // is removed.
    const size_t end = text.find('\n');
    std::string_view line = trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // A comment counts only when '#' is the first non-blank character, since the line is trimmed
    // first.
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      // A header without a closing ']' refuses the whole file.
      if (line.back() != ']') return std::nullopt;
      // Only the first group may be the entry; later groups are actions and extensions.
      in_entry = !seen_group && line == "[Desktop Entry]";
      // The first header must be exactly "[Desktop Entry]"; a later "[Desktop Entry]" is read as
      // an ignored group, not the entry again.
      if (!seen_group && !in_entry) return std::nullopt;
      seen_group = true;
      action = nullptr;
      // The size check needs at least one id character: "[Desktop Action new-window]" gives id
      // "new-window". Any other group is skipped line by line below.
      if (line.starts_with(kActionGroup) && line.size() > kActionGroup.size() + 1) {
        fields.actions.push_back({std::string(line.substr(kActionGroup.size(), line.size() - kActionGroup.size() - 1)), {}, {}, {}});
        action = &fields.actions.back();
      }
      continue;
    }
    if (!in_entry && !action) {
      // A key line before any group header refuses the file; inside an unknown group it is
      // skipped.
      if (!seen_group) return std::nullopt;  // a key before any group: not a desktop entry
      continue;
    }
    const size_t equals = line.find('=');
    // Lines without '=' are skipped rather than refusing the file.
    if (equals == std::string_view::npos) continue;
    std::string_view key, locale;
    if (!split_key(trim(line.substr(0, equals)), key, locale)) continue;
    const std::string_view value = trim(line.substr(equals + 1));
    if (action) {
      apply_action(*action, key, locale, value, locale_keys);
    } else {
      apply(fields, key, locale, value, locale_keys);
    }
  }
  // A file of only blank and comment lines is refused.
  if (!seen_group) return std::nullopt;
  DesktopEntry& entry = fields.entry;
  // Values never offered stay empty strings here.
  entry.name = from_utf8(unescape(fields.name.value, false));
  entry.generic_name = from_utf8(unescape(fields.generic_name.value, false));
  entry.comment = from_utf8(unescape(fields.comment.value, false));
  entry.actions = named_actions(fields);
  // Keywords are split after the best locale is chosen, so all keywords come from one locale's
  // line.
  for (const std::string& keyword : split_list(fields.keywords.value)) entry.keywords.push_back(from_utf8(keyword));
  return std::move(entry);
}

}  // namespace platform
