// Desktops made to hurt the start: whatever the entries and themes hold, the
// main screen comes up within a bound and shows what it can.
#include <gtest/gtest.h>

#include <string>

#include "widgets/text/text.h"
#include "launcher/element_text.h"
#include "screen_fixture.h"
#include "support/hang_guard.h"

namespace {

class HostileStartTest;

struct HostileDesktop {
  const char* name;  // of the test case
  const char* what;
  void (HostileStartTest::*arrange)();
  std::u16string label;  // of the first program
};

void PrintTo(const HostileDesktop& desktop, std::ostream* out) { *out << desktop.what; }

class HostileStartTest : public ScreenFixture, public ::testing::WithParamInterface<HostileDesktop> {
 public:
  void add_program_with_huge_name() { add_program("long.desktop", std::string(1000000, 'n'), "true"); }

  // Two themes that name each other as parents, each many times over, and a
  // program whose icon neither has.
  void add_tangled_themes() {
    std::string parents_a = "b", parents_b = "a";
    for (int i = 0; i < 12; ++i) {
      parents_a += ",b";
      parents_b += ",a";
    }
    const auto icons = catalogue_.xdg().data_home() / "icons";
    const std::string folders = "\nDirectories=48\n[48]\nSize=48\n";
    write_bytes(icons / "a/index.theme", "[Icon Theme]\nName=A\nInherits=" + parents_a + folders);
    write_bytes(icons / "b/index.theme", "[Icon Theme]\nName=B\nInherits=" + parents_b + folders);
    catalogue_.xdg().set_env("VANTORO_ICON_THEME", "a");
    catalogue_.xdg().add_application(catalogue_.xdg().user_applications(), "p.desktop", "Program", "true",
                                     "Icon=no-such-icon\n");
  }

  std::u16string label_of_first_program() {
    auto& row = dynamic_cast<IconRow&>(*screen_->list().row(3));
    return dynamic_cast<Text&>(*row.icon(0)->find_child(u"text")).text();
  }
};

TEST_P(HostileStartTest, TheMainScreenComesUpWithinItsBound) {
  const HostileDesktop& desktop = GetParam();
  (this->*desktop.arrange)();
  HangGuard guard(desktop.what, std::chrono::seconds(20));
  start();
  EXPECT_EQ(label_of_first_program(), desktop.label);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, HostileStartTest,
    ::testing::Values(
        HostileDesktop{"HugeName", "a program named by one word of 1,000,000 characters",
                       &HostileStartTest::add_program_with_huge_name,
                       std::u16string(kShownNameLimit, u'n') + u"\u2026"},
        HostileDesktop{"TangledThemes", "icon themes inheriting each other with repeated parents",
                       &HostileStartTest::add_tangled_themes, u"Program"}),
    [](const ::testing::TestParamInfo<HostileDesktop>& info) { return std::string(info.param.name); });

}  // namespace
