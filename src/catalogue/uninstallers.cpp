/*
 * Decides which uninstaller handles a removal name and carries out the removal. Names are plain
 * registry names or carry a flatpak:user:, flatpak:system: or dpkg: prefix. present() records what
 * exists on the machine. can_act() and removal_summary() check a name against that before
 * confirmation, and uninstall_natively() runs flatpak or PackageKit. A configured uninstaller
 * takes precedence over every prefix in both checks.
 */
#include "catalogue/uninstallers.h"

#include "base/log.h"
#include "base/user_folders.h"
#include "base/utf.h"
#include "catalogue/config_service.h"
#include "catalogue/program_roles.h"
#include "platform/package_kit.h"
#include "platform/process_launcher.h"

namespace {

constexpr std::u16string_view kFlatpakUser = u"flatpak:user:";
constexpr std::u16string_view kFlatpakSystem = u"flatpak:system:";
constexpr std::u16string_view kPackage = u"dpkg:";

bool is_flatpak(const std::u16string& name) { return name.starts_with(kFlatpakUser) || name.starts_with(kFlatpakSystem); }

std::u16string flatpak_app_id(const std::u16string& name) {
  // Called only after is_flatpak, so when the user prefix is absent the system prefix is there to
  // strip.
  return name.substr((name.starts_with(kFlatpakUser) ? kFlatpakUser : kFlatpakSystem).size());
}

}  // namespace

Uninstallers Uninstallers::present() {
  Uninstallers found;
  found.configured = !role_command(u"Uninstall").empty() || config_service_available();
  found.flatpak = !platform::find_program("flatpak").empty();
  found.packagekit = platform::packagekit_present();
  return found;
}

bool Uninstallers::can_act(const std::u16string& name) const {
  if (name.empty()) return false;
  if (configured) return true;
  if (is_flatpak(name)) return flatpak;
  // A bare "dpkg:" with no package name after it is refused.
  if (name.starts_with(kPackage)) return packagekit && name.size() > kPackage.size();
  return false;
}

std::u16string flatpak_uninstall_name(const std::string& app_id, const std::string& entry_file) {
  // The trailing slash keeps a sibling folder whose name merely begins with the same text from
  // counting as the user's installation.
  const std::string user = data_home() + "/";
  return std::u16string(entry_file.starts_with(user) ? kFlatpakUser : kFlatpakSystem) + from_utf8(app_id);
}

std::optional<RemovalSummary> removal_summary(const std::u16string& name) {
  if (!role_command(u"Uninstall").empty() || config_service_available()) return RemovalSummary{name, 0};
  if (is_flatpak(name)) return RemovalSummary{flatpak_app_id(name), 0};
  if (!name.starts_with(kPackage)) return RemovalSummary{name, 0};
  const std::optional<std::vector<std::string>> plan = platform::packagekit_removal_plan(to_utf8(name.substr(kPackage.size())));
  if (!plan || plan->empty()) return std::nullopt;
  // Every plan entry but one counts as another package: a plan of three gives two.
  return RemovalSummary{name.substr(kPackage.size()), plan->size() - 1};
}

platform::RemovalEnd uninstall_natively(const std::u16string& name) {
  using platform::RemovalEnd;
  if (is_flatpak(name)) {
    const bool user = name.starts_with(kFlatpakUser);
    const std::string id = to_utf8(flatpak_app_id(name));
    std::string output;
    const std::optional<int> status = platform::run_program(
        {"flatpak", "uninstall", user ? "--user" : "--system", "--noninteractive", "-y", "--", id}, {}, output);
    if (status == 0) return RemovalEnd::removed;
    // A program that could not run gives no status and is logged as -1.
    log() << "flatpak uninstall " << from_utf8(id) << " failed with status " << static_cast<int32_t>(status.value_or(-1))
          << "\n";
    return RemovalEnd::failed;
  }
  if (name.starts_with(kPackage)) {
    std::string error;
    const RemovalEnd end = platform::packagekit_remove(to_utf8(name.substr(kPackage.size())), error);
    if (end != RemovalEnd::removed) log() << "PackageKit removal failed: " << from_utf8(error) << "\n";
    return end;
  }
  log() << "No uninstaller for {" << name << "}\n";
  return RemovalEnd::failed;
}
