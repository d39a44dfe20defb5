// Removing distribution packages through PackageKit
// (org.freedesktop.PackageKit on the system bus). The service asks polkit,
// and so the user, before it removes anything.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace platform {

// PackageKit runs on the system bus or can be started there.
bool packagekit_present();

// Everything that removing the installed package `name` would remove, the
// package itself included, as PackageKit's package ids ("name;version;arch;
// data"), asked without removing anything. No value when PackageKit cannot
// say (not present, the package not installed, an error).
std::optional<std::vector<std::string>> packagekit_removal_plan(const std::string& name);

// How a removal ended: done, failed, or not allowed by polkit (the user
// refused, or could not give, the authorisation).
enum class RemovalEnd { removed, failed, refused };

// Removes the installed package `name` and the packages that depend on it.
// Unless it was removed, `error` says why.
RemovalEnd packagekit_remove(const std::string& name, std::string& error);

// The name part of a package id.
std::string package_id_name(const std::string& package_id);

}  // namespace platform
