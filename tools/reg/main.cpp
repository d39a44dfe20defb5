// vantoro-reg: reads and changes the registry database that Vantoro and its
// companion programs share.
#include <fstream>
#include <iostream>
#include <span>
#include <string>
#include <vector>

#include "dump.h"
#include "platform/linux/registry/sqlite_registry_store.h"
#include "base/utf.h"
#include "value_text.h"
#include "base/log.h"
#include "platform/registry.h"

using platform::RegistryRoot;
using platform::RegistryType;
using platform::RegistryValue;

namespace {

// Exit statuses as the help text describes them; because kDone is zero, any other status also
// serves as the early-return signal of missing_key.
constexpr int kDone = 0;
constexpr int kFailed = 1;  // missing key or value, or the registry cannot be used
constexpr int kBadUsage = 2;

// Printed on stdout for --help and on stderr, with status 2, when no command is given.
constexpr const char* kHelp = R"(vantoro-reg: read and change the Vantoro registry

usage:
  vantoro-reg get PATH NAME
  vantoro-reg set PATH NAME TYPE VALUE...
  vantoro-reg delete PATH [NAME]     a value, or the key with everything below it
  vantoro-reg list PATH              sub-keys (ending in \) and values of a key
  vantoro-reg export [PATH]          a dump of the key (default: everything) on stdout
  vantoro-reg import FILE            a dump from FILE ("-" for stdin)
  vantoro-reg --help

PATH is a full key path: HKEY_CLASSES_ROOT, HKEY_LOCAL_MACHINE, HKEY_USERS or
HKEY_CURRENT_USER, then "\" and the sub-key, e.g. HKEY_CURRENT_USER\Software\ORBA.
Key and value names compare without regard to case. NAME "" is the key's
unnamed value.

TYPE and VALUE:
  sz, expand_sz  one text
  multi_sz       texts: each argument is one text, and the two characters \0
                 inside an argument also separate texts
  dword          0 to 4294967295, decimal or 0x hexadecimal
  binary         hexadecimal bytes, e.g. 00ff10 ("" for none)
  hex(N)         hexadecimal bytes stored with type number N

get prints texts as they are, a dword in decimal, multi_sz one text per line,
and anything else in the dump form.

Dump format (UTF-8, one item per line; blank lines and lines starting with ;
or # are ignored):
  [HKEY_CURRENT_USER\Software\ORBA]       a key; the value lines below belong to it
  "Log"=dword:1
  "Language"=sz:"english"
  "Path"=expand_sz:"%windows%\\ctlpnl.exe"
  "List"=multi_sz:"one","two"
  "Data"=binary:00ff10
  "Other"=hex(9):0a0b
Names and texts are in double quotes with the escapes \\ \" \n \r \t and
\uXXXX (one UTF-16 code unit). Key lines have no escapes: the path runs to the
last ]. Export writes a value in the hex(N) form when its data is not exactly
what its type's form gives back. Import checks the whole dump first and
changes nothing when a line is wrong; then it creates every key and sets every
value in one transaction: all of them, or none if it fails or is killed.

The database is $VANTORO_REGISTRY, else $XDG_CONFIG_HOME/vantoro/registry.db
(~/.config/vantoro/registry.db).

Exit status: 0 done, 1 no such key or value or the registry cannot be used,
2 wrong usage (unknown command, root, type, or a bad number or hex).
)";

// Reports on stderr and returns the status so callers can return it in one step.
int fail(int status, const std::string& message) {
  std::cerr << "vantoro-reg: " << message << "\n";
  return status;
}

// A PATH argument split into root and sub-key by parse_key_path.
struct Key {
  RegistryRoot root;
  std::u16string sub_key;
  std::string text;  // as given, for messages
};

std::optional<Key> key_argument(const std::string& path) {
  auto key = parse_key_path(path);
  // Nothing means the root was not recognised; callers answer with unknown_root.
  if (!key) return std::nullopt;
  return Key{key->first, key->second, path};
}

int unknown_root(const std::string& path) {
  return fail(kBadUsage, "unknown root in \"" + path +
                             "\" (HKEY_CLASSES_ROOT, HKEY_LOCAL_MACHINE, HKEY_USERS or HKEY_CURRENT_USER)");
}

// Splits each argument at the two characters backslash and zero, so the arguments a\0b and c give
// the texts a, b and c; an empty argument is one empty text, and no arguments give an empty list.
std::vector<std::u16string> multi_sz_texts(std::span<const std::string> args) {
  std::vector<std::u16string> texts;
  for (const std::string& arg : args) {
    size_t start = 0;
    // Each search starts after the last separator, and the text after the last one is added after
    // the loop.
    for (size_t at = arg.find("\\0"); at != std::string::npos; at = arg.find("\\0", start)) {
      texts.push_back(from_utf8(arg.substr(start, at - start)));
      start = at + 2;
    }
    texts.push_back(from_utf8(arg.substr(start)));
  }
  return texts;
}

std::optional<RegistryValue> value_argument(TypeWord word, std::span<const std::string> args,
                                            std::string& error) {
  const RegistryType type = word.type;
  // multi_sz takes any number of arguments, none included; every other type needs exactly one.
  if (type == RegistryType::multi_sz && !word.raw) return RegistryValue{type, multi_sz_data(multi_sz_texts(args))};
  if (args.size() != 1) {
    error = "expected one VALUE";
    return std::nullopt;
  }
  const std::string& arg = args[0];
  // A raw type word takes its VALUE as hex bytes.
  if (word.raw) {
    if (auto bytes = parse_hex(arg)) return RegistryValue{type, std::move(*bytes)};
    error = "bad hexadecimal bytes \"" + arg + "\"";
    return std::nullopt;
  }
  if (type == RegistryType::dword) {
    if (auto number = parse_dword(arg)) return RegistryValue{type, dword_data(*number)};
    error = "bad dword \"" + arg + "\" (0 to 4294967295, decimal or 0x hexadecimal)";
    return std::nullopt;
  }
  return RegistryValue{type, sz_data(from_utf8(arg))};  // sz, expand_sz
}

// Prints a value for get: texts as UTF-8, a dword in decimal, multi_sz one text per line; data
// that does not decode as its type, and every other type, fall back to the dump form.
std::string plain_text(const RegistryValue& value) {
  if (value.type == RegistryType::sz || value.type == RegistryType::expand_sz) {
    if (auto text = text_of_sz(value.data)) return to_utf8(*text);
  } else if (value.type == RegistryType::dword) {
    if (auto number = number_of_dword(value.data)) return std::to_string(*number);
  } else if (value.type == RegistryType::multi_sz) {
    if (auto texts = texts_of_multi_sz(value.data)) {
      std::string out;
      // Newlines go between texts only; get adds the final one.
      for (size_t i = 0; i < texts->size(); ++i) out += (i ? "\n" : "") + to_utf8((*texts)[i]);
      return out;
    }
  }
  return value_text(value);
}

// Runs one command against the store, which main owns and keeps alive; each command returns the
// process's exit status.
class Tool {
 public:
  explicit Tool(platform::SqliteRegistryStore& store) : store_(store) {}

  // run relies on main having ensured args[0] exists; count leaves out the command word.
  int run(const std::vector<std::string>& args) {
    const std::string& command = args[0];
    const size_t count = args.size() - 1;
    if (command == "get" && count == 2) return get(args[1], args[2]);
    // set needs PATH, NAME and TYPE; the values after them may be none, which only multi_sz
    // accepts.
    if (command == "set" && count >= 3) return set(args[1], args[2], args[3], std::span(args).subspan(4));
    // A null name pointer means the key itself is deleted.
    if (command == "delete" && (count == 1 || count == 2)) return remove(args[1], count == 2 ? &args[2] : nullptr);
    if (command == "list" && count == 1) return list(args[1]);
    if (command == "export" && count <= 1) return export_dump(count ? &args[1] : nullptr);
    if (command == "import" && count == 1) return import_dump(args[1]);
    return fail(kBadUsage, "unknown command or wrong arguments; see vantoro-reg --help");
  }

 private:
  // Tells "absent" from "cannot be used", and reads nothing into existence.
  int missing_key(const Key& key) {
    // Zero (kDone) means the key exists; callers return any other status at once.
    if (!store_.key_exists(key.root, key.sub_key))
      return fail(kFailed, store_.available() ? "no key " + key.text : "the registry cannot be used");
    return kDone;
  }

  int get(const std::string& path, const std::string& name) {
    const auto key = key_argument(path);
    if (!key) return unknown_root(path);
    if (int status = missing_key(*key)) return status;
    const auto value = store_.get_value(key->root, key->sub_key, from_utf8(name));
    if (!value) return fail(kFailed, "no value \"" + name + "\" in " + path);
    std::cout << plain_text(*value) << "\n";
    return kDone;
  }

  int set(const std::string& path, const std::string& name, const std::string& type_text,
          std::span<const std::string> values) {
    const auto key = key_argument(path);
    if (!key) return unknown_root(path);
    // The type and value are checked before the store is touched, so usage errors write nothing.
    const auto type = parse_type(type_text);
    if (!type) return fail(kBadUsage, "unknown type \"" + type_text + "\" (sz, expand_sz, multi_sz, dword, binary, hex(N))");
    std::string error;
    const auto value = value_argument(*type, values, error);
    if (!value) return fail(kBadUsage, error);
    // A failed write is status 1, not a usage error.
    if (!store_.set_value(key->root, key->sub_key, from_utf8(name), *value))
      return fail(kFailed, "cannot write to the registry");
    return kDone;
  }

  int remove(const std::string& path, const std::string* name) {
    const auto key = key_argument(path);
    if (!key) return unknown_root(path);
    // When the sub-key is empty or only backslashes, PATH names a root, and deleting it as a key
    // is refused before the existence check; a value of the root may still be deleted.
    if (!name && key->sub_key.find_first_not_of(u'\\') == std::u16string::npos)
      return fail(kBadUsage, "a root cannot be deleted");
    if (int status = missing_key(*key)) return status;
    if (name) {
      // A false answer is reported as the value being absent, since the key was just found.
      if (!store_.delete_value(key->root, key->sub_key, from_utf8(*name)))
        return fail(kFailed, "no value \"" + *name + "\" in " + path);
    } else if (!store_.delete_key(key->root, key->sub_key)) {
      return fail(kFailed, "cannot delete " + path);
    }
    return kDone;
  }

  int list(const std::string& path) {
    const auto key = key_argument(path);
    if (!key) return unknown_root(path);
    if (int status = missing_key(*key)) return status;
    // Sub-keys end in a backslash and values are quoted, so the two kinds stay apart in one
    // listing.
    for (const auto& name : store_.subkeys(key->root, key->sub_key)) std::cout << to_utf8(name) << "\\\n";
    for (const auto& name : store_.value_names(key->root, key->sub_key)) {
      if (auto value = store_.get_value(key->root, key->sub_key, name))
        std::cout << quoted(name) << "=" << value_text(*value) << "\n";
    }
    return kDone;
  }

  int export_dump(const std::string* path) {
    // An unusable database gives status 1 instead of an empty dump that would look like an empty
    // registry.
    if (!store_.available()) return fail(kFailed, "the registry cannot be used");
    bool complete = true;
    if (path) {
      const auto key = key_argument(*path);
      if (!key) return unknown_root(*path);
      if (int status = missing_key(*key)) return status;
      complete = export_key(store_, key->root, key->sub_key, std::cout, std::cerr);
    } else {
      // Each root is exported even after a failure, since the call comes before &&.
      for (auto root : {RegistryRoot::classes_root, RegistryRoot::local_machine, RegistryRoot::users,
                        RegistryRoot::current_user})
        complete = export_key(store_, root, u"", std::cout, std::cerr) && complete;
    }
    // Flushing first lets a write error, such as a closed pipe, show in the stream's state.
    std::cout.flush();
    if (!std::cout) return fail(kFailed, "cannot write the dump");
    // Keys skipped for control characters make the status 1 though the rest was written.
    return complete ? kDone : kFailed;
  }

  int import_dump(const std::string& file) {
    std::ifstream opened;
    if (file != "-") {
      // Binary mode leaves line endings to the parser, which trims \r.
      opened.open(file, std::ios::binary);
      if (!opened) return fail(kFailed, "cannot read " + file);
    }
    // "-" reads stdin; opened then stays unopened.
    std::istream& in = file == "-" ? std::cin : opened;
    std::string error;
    const auto entries = parse_dump(in, error);
    // A bad dump is a usage error and leaves the registry untouched, because parsing finishes
    // before any write.
    if (!entries) return fail(kBadUsage, file + ": " + error);
    // All entries go to write_all in a single call.
    if (!store_.write_all(*entries)) return fail(kFailed, "cannot write to the registry (nothing was imported)");
    return kDone;
  }

  platform::SqliteRegistryStore& store_;
};

}  // namespace

int main(int argc, char** argv) {
  set_log_switch(&log_switch_in_registry);
  // The program name is left out, so args[0] is the command.
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::cerr << kHelp;
    return kBadUsage;
  }
  if (args[0] == "--help" || args[0] == "-h") {
    std::cout << kHelp;
    return kDone;
  }
  // The store is opened only once help has been handled, at the path default_registry_path gives.
  platform::SqliteRegistryStore store(platform::default_registry_path());
  return Tool(store).run(args);
}
