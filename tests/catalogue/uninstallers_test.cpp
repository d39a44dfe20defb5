// The uninstallers: flatpak started without a shell with the argument vector
// it needs, and PackageKit asked over a private system bus.
#include <gtest/gtest.h>

#include "catalogue/uninstallers.h"
#include "support/argv_recorder.h"
#include "support/catalogue_fixture.h"
#include "support/packagekit_mock.h"
#include "support/scoped_env.h"

namespace {

// The recorder is linked as flatpak on a PATH that holds only that folder, so it logs the argv
// flatpak would get. The name's middle field picks --user or --system.
TEST(Uninstallers, FlatpakRemovesTheAppOfItsOwnInstallation) {
  CatalogueFixture f;
  const auto bin = f.xdg().root() / "bin";
  std::filesystem::create_directories(bin);
  std::filesystem::create_symlink(recording_program(), bin / "flatpak");
  f.xdg().set_env("PATH", bin.c_str());
  const struct {
    std::u16string name;
    std::vector<std::string> argv;
  } cases[] = {
      {u"flatpak:user:org.example.App", {"--user", "org.example.App"}},
      {u"flatpak:system:org.example.App", {"--system", "org.example.App"}},
      {u"flatpak:system:-rf", {"--system", "-rf"}},  // after "--": never an option
  };
  for (const auto& c : cases) {
    const auto record = f.xdg().root() / "argv";
    std::filesystem::remove(record);
    ScopedEnv env("VANTORO_RECORD_ARGV", record.c_str());
    EXPECT_EQ(uninstall_natively(c.name), platform::RemovalEnd::removed);
    // argv[0] is the bare name flatpak, found through PATH. Because '--' comes before the app id,
    // a name such as -rf is still read as the id.
    const std::vector<std::string> expected = {"flatpak", "uninstall", c.argv[0], "--noninteractive",
                                               "-y", "--", c.argv[1]};
    EXPECT_EQ(recorded_arguments(record), expected);
  }
  EXPECT_EQ(removal_summary(u"flatpak:user:org.example.App")->package, u"org.example.App");
  // A flatpak that ends with a failure: the removal failed.
  std::filesystem::remove(bin / "flatpak");
  // /usr/bin/false exits with failure, which must give RemovalEnd::failed.
  std::filesystem::create_symlink("/usr/bin/false", bin / "flatpak");
  EXPECT_EQ(uninstall_natively(u"flatpak:user:org.example.App"), platform::RemovalEnd::failed);
}

TEST(Uninstallers, PackageKitSaysWhatGoesWithAPackageAndRemovesIt) {
  CatalogueFixture f;
  PackageKitMock packagekit;
  ASSERT_TRUE(packagekit.ready());
  // removal_summary asks for a simulated removal. others counts the further packages that would go
  // with it, and a package that is not installed gives no summary.
  const std::optional<RemovalSummary> shared = removal_summary(u"dpkg:example-pkg");
  ASSERT_TRUE(shared);
  EXPECT_EQ(shared->package, u"example-pkg");
  EXPECT_EQ(shared->others, 2u);
  EXPECT_EQ(removal_summary(u"dpkg:lonely")->others, 0u);
  EXPECT_FALSE(removal_summary(u"dpkg:not-installed"));  // nothing is offered then
  EXPECT_EQ(uninstall_natively(u"dpkg:lonely"), platform::RemovalEnd::removed);
  // not-installed fails before any RemovePackages call, as the log below shows. The log holds the
  // summaries with flag 4 and the removals with flag 0, and lonely is not simulated a second time.
  EXPECT_EQ(uninstall_natively(u"dpkg:not-installed"), platform::RemovalEnd::failed);
  EXPECT_EQ(uninstall_natively(u"dpkg:guarded"), platform::RemovalEnd::refused) << "polkit said no";
  // Asked first with the simulate flag, then for real, dependants allowed.
  EXPECT_EQ(packagekit.removals(), (std::vector<std::string>{
                                       "RemovePackages 4 example-pkg;1.0;amd64;installed True False",
                                       "RemovePackages 4 lonely;2.0;all;installed True False",
                                       "RemovePackages 0 lonely;2.0;all;installed True False",
                                       "RemovePackages 0 guarded;3.0;all;installed True False",
                                   }));
  // present() reports PackageKit as reachable. can_act accepts a name with the dpkg: prefix and
  // refuses a plain display name.
  Uninstallers present = Uninstallers::present();
  EXPECT_TRUE(present.packagekit);
  EXPECT_TRUE(present.can_act(u"dpkg:lonely"));
  EXPECT_FALSE(present.can_act(u"Example App"));
}

}  // namespace
