// The catalogue over a fixture desktop: which programs it lists, in which
// list and order, the favourites file, and what the caches spare a second start.
#include <gtest/gtest.h>

#include "support/catalogue_fixture.h"
#include "support/packagekit_mock.h"
#include "catalogue/program_roles.h"
#include "platform/registry.h"
#include "platform/text_case.h"
#include "support/file_size_limit.h"

namespace {

using Names = std::vector<std::u16string>;

// Paths reach the catalogue as UTF-16 built from the narrow path string; lower() also folds case,
// and the tests compare exe_path against that lowered form.
std::u16string u16(const std::filesystem::path& path) { return from_utf8(path.string()); }
std::u16string lower(const std::filesystem::path& path) { return platform::lower_case(u16(path)); }

// Of all the entries and shortcuts set up here, the test expects only three names, each once:
// masking by id, NoDisplay, OnlyShowIn for another desktop and the Settings category all keep
// entries out. Settings entries do not go to the settings list either, since it stays empty.
TEST(Catalogue, ListsTheShownProgramsOnceEach) {
  CatalogueFixture f;
  XdgFixture& xdg = f.xdg();
  // LANG chooses the localized key, so the user's editor is listed by its Name[de] value,
  // Bearbeiter, not by Editor.
  xdg.set_env("LANG", "de_DE.UTF-8");
  const std::string editor = f.program("editor").string();
  xdg.add_application(xdg.user_applications(), "editor.desktop", "Editor", editor, "Name[de]=Bearbeiter\n");
  xdg.add_application(xdg.applications(0), "editor.desktop", "System editor", editor);  // same id: masked
  xdg.add_application(xdg.applications(0), "hidden.desktop", "Hidden", editor, "NoDisplay=true\n");
  xdg.add_application(xdg.applications(0), "elsewhere.desktop", "Elsewhere", editor, "OnlyShowIn=Other;\n");
  xdg.add_application(xdg.applications(0), "panel.desktop", "Panel", editor, "Categories=Settings;\n");
  xdg.add_application(xdg.applications(0), "icon.desktop", "icon", editor);
  xdg.add_application(xdg.applications(1), "viewer.desktop", "Viewer", editor);
  xdg.add_application(xdg.user_applications(), "my-viewer.desktop", "Viewer", editor);  // same name: the user's wins
  // Two shortcuts share the name Chess; the test expects the one under Sub, whose target the
  // catalogue reports as /windows/other.
  write_bytes(xdg.user_applications() / "Games/Chess.lnk", "12#chess");
  write_bytes(xdg.user_applications() / "Sub/Chess.lnk", "12#other");  // found later: wins
  write_bytes(xdg.user_applications() / "Deep/icon.lnk", "12#skipped");

  // The applications list comes back sorted by displayed name, so the German name decides where
  // the editor stands.
  const auto tasks = f.build();
  EXPECT_EQ(names_of(tasks->applications_list()), (Names{u"Bearbeiter", u"Chess", u"Viewer"}));
  EXPECT_TRUE(tasks->favorites_list().empty());
  EXPECT_TRUE(tasks->settings_list().empty());
  const CatalogueItem& editor_item = tasks->applications_list()[0];
  EXPECT_EQ(editor_item.path, u16(xdg.user_applications() / "editor.desktop"));
  EXPECT_EQ(editor_item.exe_path, lower(editor));
  // With no size given, build() extracts icons at 16 by 16 pixels.
  EXPECT_EQ(editor_item.icon.size(), Point(16, 16));
  EXPECT_EQ(tasks->applications_list()[1].path, u16(xdg.user_applications() / "Sub/Chess.lnk"));
  EXPECT_EQ(tasks->applications_list()[1].exe_path, u"/windows/other");
  EXPECT_EQ(tasks->applications_list()[2].path, u16(xdg.user_applications() / "my-viewer.desktop"));
}

// Favourites lead the favourites list in the file's order, running programs that are not
// favourites follow them, and the program named Vantoro stays in the applications list even while
// it runs.
TEST(Catalogue, FavouritesFirstThenRunningProgramsAndTheLauncherStaysPut) {
  CatalogueFixture f;
  XdgFixture& xdg = f.xdg();
  const auto app = [&](const std::string& name) {
    const auto program = f.program(name + "-bin");
    xdg.add_application(xdg.applications(0), name + ".desktop", name, program.string());
    return program;
  };
  app("Alpha");
  app("Bravo");
  const auto charlie = app("Charlie");
  const auto delta = app("Delta");
  const auto launcher = app("Vantoro");
  // The shortcut's Exec names Echocommands, but window 14 reports the path of Echo.
  f.program("Echo");  // the running program, for a shortcut that names "Echocommands"
  const auto echo_commands = f.program("Echocommands");
  xdg.add_application(xdg.applications(0), "echo.desktop", "Echo", echo_commands.string());
  f.add_plugin("test_applets.cpl", "test_applets.cpl");
  // The number after favorite_name sets the order, so 2, 7 and 9 give Alpha, Delta, then the
  // applet, whatever order the lines come in. The separator may be a space or '=', and a line may
  // end in CR LF or LF.
  write_bytes(f.app() / "tasks.ini",
              "favorite_name7 " + (xdg.applications(0) / "Delta.desktop").string() + "\r\nfavorite_name2=" +
                  (xdg.applications(0) / "Alpha.desktop").string() + "\nfavorite_name9 test_applets.cpl,2\n");
  f.windows().add(11, u16(charlie));
  f.windows().add(12, u16(delta));
  f.windows().add(13, u16(launcher));
  f.windows().add(14, u16(f.program("Echo")));
  // A window whose process path is empty matches no entry and adds nothing to either list.
  f.windows().add(15, u"");  // a process that could not be read

  const auto tasks = f.build();
  // Gamma is the applet with index 2 from test_applets.cpl. Charlie and Echo come after the three
  // favourites only because they run; Bravo never runs and stays among the applications.
  EXPECT_EQ(names_of(tasks->favorites_list()), (Names{u"Alpha", u"Delta", u"Gamma", u"Charlie", u"Echo"}));
  EXPECT_EQ(names_of(tasks->applications_list()), (Names{u"Bravo", u"Vantoro"}));
  // The plugin's other applet, Alpha, stays in the settings list because only Gamma was made a
  // favourite.
  EXPECT_EQ(names_of(tasks->settings_list()), (Names{u"Alpha"}));
  const std::vector<CatalogueItem>& favorites = tasks->favorites_list();
  EXPECT_TRUE(favorites[0].favorite && !favorites[0].running());
  EXPECT_EQ(favorites[1].window, 12u);  // a running favourite stays with the favourites
  EXPECT_EQ(favorites[2].arguments, u"test_applets.cpl,2");
  // An applet favourite is started through %windows%/ctlpnl.exe, with the plugin name and index
  // from the file passed as arguments.
  EXPECT_EQ(favorites[2].path, u"%windows%/ctlpnl.exe");
  EXPECT_TRUE(favorites[2].is_applet() && favorites[2].favorite);
  EXPECT_EQ(favorites[3].window, 11u);
  EXPECT_FALSE(favorites[3].favorite);
  EXPECT_EQ(favorites[4].window, 14u);  // found with "commands" taken out of its path
  EXPECT_EQ(tasks->applications_list()[1].window, 13u);
  EXPECT_FALSE(tasks->settings_list()[0].favorite);
}

// All three entries start the same program, so the program path cannot tell them apart. A window's
// app id matches either the desktop id without .desktop or the StartupWMClass; window 23 matches
// neither, so Other stays among the applications.
TEST(Catalogue, WaylandWindowsAreMatchedByDesktopIdOrStartupWmClass) {
  CatalogueFixture f;
  XdgFixture& xdg = f.xdg();
  const std::string program = f.program("shared-bin").string();
  xdg.add_application(xdg.applications(0), "org.example.Notes.desktop", "Notes", program);
  xdg.add_application(xdg.applications(0), "term.desktop", "Term", program, "StartupWMClass=Term-Window\n");
  xdg.add_application(xdg.applications(0), "other.desktop", "Other", program, "StartupWMClass=Elsewhere\n");
  f.windows().add_app_id(21, "org.example.notes");  // app ids compare without regard to case
  f.windows().add_app_id(22, "term-window");
  f.windows().add_app_id(23, "other-program");

  const auto tasks = f.build();
  EXPECT_EQ(names_of(tasks->favorites_list()), (Names{u"Notes", u"Term"}));
  EXPECT_EQ(tasks->favorites_list()[0].window, 21u);
  EXPECT_EQ(tasks->favorites_list()[1].window, 22u);
  EXPECT_EQ(names_of(tasks->applications_list()), (Names{u"Other"}));
}

// Under ru_RU the Cyrillic names sort before the Latin ones, under en_US after them. In both, case
// is ignored (alpha before Beta) and É sorts with E. The same fixture is built twice, so each
// build reads LANG afresh.
TEST(Catalogue, ListsFollowTheLocalesCollation) {
  CatalogueFixture f;
  XdgFixture& xdg = f.xdg();
  xdg.set_env("LANG", "ru_RU.UTF-8");
  const auto program = f.program("p").string();
  for (const char* name : {"XTerm", "alpha", "Яндекс", "Émile", "Beta", "арбуз"})
    xdg.add_application(xdg.applications(0), std::string(name) + ".desktop", name, program);
  EXPECT_EQ(names_of(f.build()->applications_list()),
            (Names{u"арбуз", u"Яндекс", u"alpha", u"Beta", u"Émile", u"XTerm"}));
  xdg.set_env("LANG", "en_US.UTF-8");
  EXPECT_EQ(names_of(f.build()->applications_list()),
            (Names{u"alpha", u"Beta", u"Émile", u"XTerm", u"арбуз", u"Яндекс"}));
}

TEST(Catalogue, FavouritesFileIsReadSortedAndWrittenInItsFormat) {
  CatalogueFixture f;
  // Lines with other keys are skipped and leading spaces are allowed. favorite_name2 appears twice
  // and the test expects the later value, beta, to replace alpha.
  write_bytes(f.app() / "tasks.ini",
              "other=x\n  favorite_name7 zeta\nfavorite_name2=alpha\nfavorite_name2=beta\nfavorite_name_x mid\n");
  const auto tasks = f.build();
  EXPECT_EQ(tasks->favorite_names(), (Names{u"beta", u"mid", u"zeta"}));
  // Both adding and removing compare names exactly: an existing name gives unchanged, and AAA is
  // not taken for aaa.
  EXPECT_EQ(tasks->add_favorite(u"mid"), FavoriteChange::unchanged);
  EXPECT_EQ(tasks->add_favorite(u"aaa"), FavoriteChange::done);  // appended, not sorted in
  EXPECT_EQ(tasks->remove_favorite(u"missing"), FavoriteChange::unchanged);
  EXPECT_EQ(tasks->remove_favorite(u"zeta"), FavoriteChange::done);
  EXPECT_TRUE(tasks->is_favorite(u"aaa"));
  EXPECT_FALSE(tasks->is_favorite(u"AAA"));

  // Each save renumbers the favourites from 0 in list order and writes a tab and LF, whatever
  // separators the file had when it was read.
  const std::u16string expected = u"favorite_name0\tbeta\nfavorite_name1\tmid\nfavorite_name2\taaa\n";
  // The file is UTF-16 little-endian with a byte order mark; low byte then a zero byte is right
  // here only because every character is ASCII.
  std::string bytes = "\xFF\xFE";
  for (char16_t c : expected) bytes += {static_cast<char>(c), '\0'};
  EXPECT_EQ(read_bytes(f.app() / "tasks.ini"), bytes);
}

TEST(Catalogue, DamagedFavouritesFileIsKeptBesideAndItsFavouritesRecovered) {
  CatalogueFixture f;
  const std::filesystem::path file = f.app() / "tasks.ini";
  const Names favourites = {u"/apps/a.desktop", u"/apps/b.desktop", u"cplmain.cpl,16"};
  {
    const auto tasks = f.build();
    // Favourites are added in this order, so the clean file lists them the same way and its bytes
    // serve as the reference for each repair.
    for (const std::u16string& name : favourites) tasks->add_favorite(name);
  }
  const std::string written = read_bytes(file);
  // Two damages, one after the other: each is kept, neither replaces the other.
  const std::string damages[] = {written.substr(0, written.size() - 1), written.substr(0, 2) + "x" + written.substr(2)};
  const char* kept[] = {"tasks.ini.damaged", "tasks.ini.damaged.2"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(kept[i]);
    write_bytes(file, damages[i]);
    // The second start must read the mended file as it is and make no further copy, which the
    // check that tasks.ini.damaged.3 does not exist confirms.
    for (int start = 0; start < 2; ++start) {  // a second start finds it mended
      const auto tasks = f.build();
      EXPECT_EQ(tasks->favorite_names(), favourites);
    }
    // After each damage the file is rewritten byte for byte as it was first saved, and the damaged
    // bytes are kept under the next free name.
    EXPECT_EQ(read_bytes(file), written);
    EXPECT_EQ(read_bytes(f.app() / kept[i]), damages[i]);
  }
  // The second damage went to a .2 name and left the first copy untouched.
  EXPECT_EQ(read_bytes(f.app() / kept[0]), damages[0]);
  EXPECT_FALSE(std::filesystem::exists(f.app() / "tasks.ini.damaged.3"));
}

// A favourite change that cannot be saved is a failure and is undone: the
// list stays what the file holds, so the next start shows the same.
TEST(Catalogue, AFavouriteChangeThatCannotBeSavedIsUndone) {
  CatalogueFixture f;
  write_bytes(f.app() / "tasks.ini", "favorite_name0=alpha\nfavorite_name1=beta\n");
  const auto tasks = f.build();
  const std::string file = read_bytes(f.app() / "tasks.ini");
  {
    // While full_disk is in scope, the test expects every save of tasks.ini to fail.
    FileSizeLimit full_disk(0);
    EXPECT_EQ(tasks->add_favorite(u"gamma"), FavoriteChange::not_saved);
    EXPECT_EQ(tasks->remove_favorite(u"alpha"), FavoriteChange::not_saved);
  }
  // The failed add and the failed remove leave the list in memory as it was, so it still matches
  // the file on disk.
  EXPECT_EQ(tasks->favorite_names(), (Names{u"alpha", u"beta"}));
  EXPECT_FALSE(tasks->is_favorite(u"gamma"));
  EXPECT_EQ(read_bytes(f.app() / "tasks.ini"), file);
  EXPECT_EQ(f.build()->favorite_names(), (Names{u"alpha", u"beta"}));
}

TEST(Catalogue, HidingOrShowingThatCannotBeSavedIsUndone) {
  CatalogueFixture f;
  const auto tasks = f.build();
  // Hiding goes through a save just as favourites do, and the first hide succeeds before any limit
  // is in force.
  ASSERT_EQ(tasks->hide(u"alpha"), FavoriteChange::done);
  {
    FileSizeLimit full_disk(0);
    EXPECT_EQ(tasks->hide(u"beta"), FavoriteChange::not_saved);
    EXPECT_EQ(tasks->show_hidden(u"alpha"), FavoriteChange::not_saved);
  }
  const auto next_start = f.build();
  // Both the catalogue in memory and a fresh one show alpha still hidden and beta shown: neither
  // failed change was kept.
  for (const Catalogue* catalogue : {tasks.get(), next_start.get()}) {
    EXPECT_TRUE(catalogue->is_hidden(u"alpha"));
    EXPECT_FALSE(catalogue->is_hidden(u"beta"));
  }
  EXPECT_EQ(tasks->show_hidden(u"alpha"), FavoriteChange::done);
  // Showing an entry that is no longer hidden reports unchanged.
  EXPECT_EQ(tasks->show_hidden(u"alpha"), FavoriteChange::unchanged);
}

// The first start fills the caches. The second finds the applets and their icons there, although
// the plugin library is gone, and resolves again only the entry whose Exec changed.
TEST(Catalogue, SecondStartTakesTargetsAppletsAndIconsFromTheCaches) {
  CatalogueFixture f;
  XdgFixture& xdg = f.xdg();
  const auto first = f.program("first");
  xdg.add_application(xdg.applications(0), "app.desktop", "App", first.string());
  f.add_plugin("test_applets.cpl", "test_applets.cpl");
  const auto icons_file = f.app() / "icons_cache.db";
  size_t icon_bytes = 0;
  {
    const auto tasks = f.build();
    EXPECT_EQ(names_of(tasks->settings_list()), (Names{u"Alpha", u"Gamma"}));
    // One picture is stored for the program and both applets, so the count stays at one.
    EXPECT_EQ(tasks->icons_cache().size(), 1u);  // the program and both applets show one picture, stored once
    icon_bytes = std::filesystem::file_size(icons_file);
  }
  xdg.add_application(xdg.applications(0), "app.desktop", "App", f.program("second").string());
  std::filesystem::remove(f.system_folder() / "test_applets.cpl");
  const auto tasks = f.build();
  // A desktop entry whose Exec changed (a package upgrade) is resolved again.
  EXPECT_EQ(tasks->applications_list().at(0).exe_path, lower(f.xdg().root() / "bin/second"));
  EXPECT_EQ(names_of(tasks->settings_list()), (Names{u"Alpha", u"Gamma"}));  // no library loaded
  EXPECT_FALSE(tasks->settings_list()[0].icon.empty());
  // An unchanged icons_cache.db size shows that no picture was extracted again.
  EXPECT_EQ(std::filesystem::file_size(icons_file), icon_bytes);  // nothing extracted again

  xdg.add_application(xdg.applications(0), "new.desktop", "New", first.string());
  const auto third = f.build();
  const auto& programs = third->applications_list();
  const auto added = std::find_if(programs.begin(), programs.end(), [](const CatalogueItem& i) { return i.name == u"New"; });
  ASSERT_NE(added, programs.end());
  EXPECT_FALSE(added->icon.empty());
  // The new entry starts the first program, whose picture is already stored, so the icon file does
  // not grow.
  EXPECT_EQ(std::filesystem::file_size(icons_file), icon_bytes) << "its picture is the one stored already";
}

// Each way of damaging a cache must make the catalogue drop the stored state: the removed plugin
// then yields no applets, the changed Exec is resolved again, and the icon file is rebuilt from
// empty rather than appended to.
TEST(Catalogue, DamagedCachesAreDroppedAndEverythingSearchedAgain) {
  const struct {
    const char* what;
    void (*damage)(const std::filesystem::path& app);
  } cases[] = {
      {"empty settings cache", [](const auto& app) { write_bytes(app / "settings_cache.db", ""); }},
      {"missing settings cache", [](const auto& app) { std::filesystem::remove(app / "settings_cache.db"); }},
      {"index outnumbering the icons",
       [](const auto& app) {
         const std::string icons = read_bytes(app / "icons_cache.db");
         // Cutting the icon file to a third leaves index entries that point past its end.
         write_bytes(app / "icons_cache.db", icons.substr(0, icons.size() / 3));
       }},
      {"settings cache of another layout",
       [](const auto& app) { write_bytes(app / "settings_cache.db", std::string(12, '\0')); }},
  };
  for (const auto& c : cases) {
    CatalogueFixture f;
    f.xdg().add_application(f.xdg().applications(0), "app.desktop", "App", f.program("first").string());
    f.add_plugin("test_applets.cpl", "test_applets.cpl");
    // The first build only fills the caches that each case then damages.
    f.build();
    c.damage(f.app());
    f.xdg().add_application(f.xdg().applications(0), "app.desktop", "App", f.program("second").string());
    std::filesystem::remove(f.system_folder() / "test_applets.cpl");
    const auto tasks = f.build();
    EXPECT_TRUE(tasks->settings_list().empty()) << c.what;  // applets searched again
    EXPECT_EQ(tasks->applications_list().at(0).exe_path, lower(f.xdg().root() / "bin/second")) << c.what;
    // A count of one, and not two, shows that the stored pictures were cleared before the icon was
    // extracted again.
    EXPECT_EQ(tasks->icons_cache().size(), 1u) << c.what;  // the icon file was emptied first
  }
}

TEST(Catalogue, IconSizeChangeExtractsTheIconsAgain) {
  CatalogueFixture f;
  f.xdg().add_application(f.xdg().applications(0), "app.desktop", "App", f.program("app").string());
  // build() takes the icon size; a cache made at 16 pixels is not reused at 32, so the icon is
  // extracted again at the new size.
  EXPECT_EQ(f.build(16)->applications_list().at(0).icon.size(), Point(16, 16));
  EXPECT_EQ(f.build(32)->applications_list().at(0).icon.size(), Point(32, 32));
}

TEST(Catalogue, RebuildStartsTheIconFileAndIndexAfresh) {
  CatalogueFixture f;
  f.xdg().add_application(f.xdg().applications(0), "a.desktop", "A", f.program("a").string());
  f.xdg().add_application(f.xdg().applications(0), "b.desktop", "B", f.program("b").string());
  const auto tasks = f.build();
  std::filesystem::remove(f.xdg().applications(0) / "b.desktop");
  // rebuild() rescans the folders after b.desktop is gone and writes the caches anew rather than
  // adding to them.
  tasks->rebuild();
  EXPECT_EQ(tasks->icons_cache().size(), 1u);
  EXPECT_EQ(names_of(tasks->applications_list()), (Names{u"A"}));
  const std::string cache = read_bytes(f.app() / "settings_cache.db");
  // The settings cache starts with a 32-bit count of its entries, which CacheReader reads first.
  CacheReader in(cache);
  uint32_t entries = 0;
  ASSERT_TRUE(in.read_u32(entries));
  EXPECT_EQ(entries, 2u);  // the layout entry and A
}

// Uninstall is offered only where an uninstaller can act, and a package is
// the owner of the desktop entry, never of the program it starts.
TEST(Catalogue, UninstallNamesOnlyWhereAnUninstallerCanAct) {
  // The applications list is sorted, so the names come out in the order F, Mine, P, R, U, one for
  // each entry.
  CatalogueFixture f;
  XdgFixture& xdg = f.xdg();
  const auto registered = f.program("Registered");
  const auto shared = f.program("shared");  // a program of a package many others need
  xdg.add_application(xdg.applications(0), "r.desktop", "R", registered.string());
  xdg.add_application(xdg.applications(0), "f.desktop", "F", f.program("flat").string(), "X-Flatpak=org.example.Flat\n");
  xdg.add_application(xdg.user_applications(), "u.desktop", "U", f.program("flat").string(),
                      "X-Flatpak=org.example.Mine\n");
  xdg.add_application(xdg.applications(0), "p.desktop", "P", shared.string());
  xdg.add_application(xdg.user_applications(), "mine.desktop", "Mine", shared.string());
  write_string(u"HKEY_LOCAL_MACHINE\\Security\\AppInstall\\Example App\\ExecutableFiles", u16(registered), u"");
  // The architecture after the colon in the list file's name does not appear in the uninstall
  // name, which is dpkg:example-pkg.
  const auto list = xdg.root() / "dpkg/info/example-pkg:amd64.list";
  write_bytes(list, "/.\n/usr\n" + (xdg.applications(0) / "p.desktop").string() + "\n");
  // The package that lists the shared program does not list mine.desktop, so Mine gets no
  // uninstall name.
  write_bytes(xdg.root() / "dpkg/info/coreutils.list", "/.\n" + shared.string() + "\n");

  auto names = [&] {
    std::vector<std::u16string> result;
    const auto tasks = f.build();
    for (const CatalogueItem& item : tasks->applications_list()) result.push_back(item.uninstall_name);
    return result;
  };
  {
    PackageKitMock bus(false);  // a system bus without PackageKit, no flatpak on PATH
    ASSERT_TRUE(bus.ready());
    xdg.set_env("PATH", "/nonexistent");
    // Without PackageKit on the bus and without a flatpak program on PATH, every entry gets an
    // empty uninstall name, flatpak ones included.
    EXPECT_EQ(names(), (Names{u"", u"", u"", u"", u""}));
  }
  PackageKitMock packagekit;
  ASSERT_TRUE(packagekit.ready());
  xdg.set_env("PATH", (xdg.root() / "bin").c_str());
  // This makes an executable named flatpak in the fixture's bin folder, which PATH now holds.
  f.program("flatpak");
  // F, Mine, P, R, U: the flatpak of the system's and of the user's installation,
  // the entry's package, and neither the program's package nor the registry's
  // record, which only a configured uninstaller can act on.
  EXPECT_EQ(names(), (Names{u"flatpak:system:org.example.Flat", u"", u"dpkg:example-pkg", u"",
                            u"flatpak:user:org.example.Mine"}));
  // Once an uninstaller command is set under kProgramsKey, R is named after its AppInstall record,
  // Example App.
  write_string(kProgramsKey, u"Uninstall", u"/bin/true");
  EXPECT_EQ(names()[3], u"Example App");
}

}  // namespace
