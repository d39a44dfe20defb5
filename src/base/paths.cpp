#include "base/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <mutex>
#include <optional>
#include <string_view>

#include "base/log.h"
#include "base/system_folders.h"
#include "base/user_folders.h"
#include "base/utf.h"

namespace {

struct ModuleFacts {
  std::u16string full_name;
  std::u16string path;    // the folder, no separator at its end
  std::u16string name;    // after the last separator, extension included
  std::u16string prefix;  // the installation prefix; empty in the portable layout
};

std::mutex facts_mutex;
std::optional<ModuleFacts> module_facts;

ModuleFacts facts_of(const std::u16string& full_name) {
  ModuleFacts facts{full_name, {}, full_name, {}};
  const size_t last = full_name.find_last_of(u"\\/");
  if (last != std::u16string::npos) {
    facts.path = full_name.substr(0, last + 1);
    facts.path.pop_back();  // the separator itself
    facts.name = full_name.substr(last + 1);
  }
  facts.prefix = installation_prefix(facts.path);
  return facts;
}

ModuleFacts facts() {
  {
    std::lock_guard lock(facts_mutex);
    if (module_facts) return *module_facts;
  }
  // get_app_path may end the process through fatal_error, whose log file name
  // expands "%app_name%" again: that nested call gets empty facts.
  thread_local bool computing = false;
  if (computing) return {};
  computing = true;
  ModuleFacts computed = facts_of(get_app_path());
  computing = false;
  std::lock_guard lock(facts_mutex);
  if (!module_facts) module_facts = std::move(computed);
  return *module_facts;
}

enum class Expansion { full_name, path, name, folder };

struct Macro {
  std::u16string_view text;
  Expansion kind;
  int folder_id;
};

// Tested in this order, only at the first character of a name.
constexpr std::array<Macro, 9> kMacros = {{
    {u"%app_full_name%", Expansion::full_name, 0},
    {u"%app_path%", Expansion::path, 0},
    {u"%app_name%", Expansion::name, 0},
    {u"%my_documents%", Expansion::folder, folder_personal},
    {u"%windows%", Expansion::folder, folder_windows},
    {u"%startup%", Expansion::folder, folder_startup},
    {u"%programs%", Expansion::folder, folder_programs},
    {u"%start_menu%", Expansion::folder, folder_start_menu},
    {u"%program_files%", Expansion::folder, folder_program_files},
}};

std::u16string expansion(const Macro& macro, const ModuleFacts& module) {
  switch (macro.kind) {
    case Expansion::full_name: return module.full_name;
    case Expansion::path: return module.path;
    case Expansion::name: return module.name;
    case Expansion::folder: return special_folder(macro.folder_id, module.path, module.prefix);
  }
  return {};
}

bool exists(const std::u16string& path) {
  struct stat facts{};
  return stat(to_utf8(path).c_str(), &facts) == 0;
}

bool is_folder(const std::u16string& path) {
  struct stat facts{};
  return stat(to_utf8(path).c_str(), &facts) == 0 && S_ISDIR(facts.st_mode);
}

// The installed layout's application folder: the user's folder layered
// over the installed resources. A file of the user's own wins; folders that
// exist among the resources are theirs (skins and languages are found
// there); anything else is the user's, so new files are written there and
// that folder is made when first needed.
std::u16string layered_app_path(const ModuleFacts& module, const std::u16string& rest) {
  const std::u16string user = user_app_folder() + rest;
  const std::u16string installed = installed_resources(module.prefix) + rest;
  if (exists(user) && !(is_folder(user) && exists(installed))) return user;
  if (exists(installed)) return installed;
  make_private_folder(to_utf8(user_app_folder()));
  return user;
}

}  // namespace

std::u16string get_app_path() {
  constexpr size_t kMaxPath = 4096;
  std::array<char, kMaxPath> buffer{};
  const ssize_t size = readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (size < 0) fatal_error(u"get_app_path()", u"cannot read /proc/self/exe");
  if (static_cast<size_t>(size) >= buffer.size()) fatal_error(u"get_app_path()", u"path is more then MAX_PATH long");
  return from_utf8(std::string_view(buffer.data(), static_cast<size_t>(size)));
}

std::u16string expand_path(const std::u16string& name) {
  const ModuleFacts module = facts();
  const Macro* found = nullptr;
  for (const Macro& macro : kMacros) {
    if (name.compare(0, macro.text.size(), macro.text) == 0) {
      found = &macro;
      break;
    }
  }
  const size_t skip = found ? found->text.size() : 0;
  std::u16string rest;
  rest.reserve(name.size() - skip);
  for (size_t i = skip; i < name.size(); ++i) rest += name[i] == u'\\' ? u'/' : name[i];
  if (!found) return rest;
  if (found->kind == Expansion::path && !module.prefix.empty()) return layered_app_path(module, rest);
  return expansion(*found, module) + rest;
}

std::vector<std::u16string> app_folder_layers() {
  const ModuleFacts module = facts();
  if (module.prefix.empty()) return {module.path};
  std::vector<std::u16string> layers;
  for (const std::u16string& folder : {user_app_folder(), installed_resources(module.prefix)}) {
    if (is_folder(folder)) layers.push_back(folder);
  }
  return layers;
}

void set_app_path_for_testing(const std::u16string& full_name) {
  std::lock_guard lock(facts_mutex);
  module_facts = facts_of(full_name);
}
