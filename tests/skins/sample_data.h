// Sample contents for the launcher screens, put into the skin's elements the
// way the launcher screens put theirs: the program list (built from the row
// nodes in the main screen's order), the top bar, the lock panel, menus.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "widgets/menu_panel/menu_provider.h"
#include "widgets/vlist/vlist.h"
#include "skin/properties.h"

struct SampleItem {
  std::u16string name;
  bool running = false;
  bool favorite = false;
  bool uninstallable = false;
  bool setting = false;  // a favourite settings applet
  int32_t badge = 0;     // the program's own count on its icon
};

// Icons per row for a client width, as the main screen counts them.
int32_t icons_per_row(int32_t client_width, bool high_density);

// The counters of the four quick buttons: 0 hides a badge.
constexpr std::array<int32_t, 4> kSampleCounts = {3, 0, 12, 1};

// Shows the counts in the "indicator" elements of a quick-button block.
void show_counts(Node& block, const std::array<int32_t, 4>& counts);

// Time, operator, gauges, sound profile, lock-panel date and time, and the
// quick buttons of the lock panel.
void fill_main_screen(Node& main);

class SampleList : public VListSource {
 public:
  SampleList(Properties& skin, int32_t per_row);

  int32_t row_count() const;
  // The skin node a row is built from.
  std::u16string row_node(int32_t index) const;
  // Fills a row built from row_node(index).
  void fill_row(Node& row, int32_t index) const;

  void item_clicked(VList&, int32_t) override {}
  std::unique_ptr<VListRow> create_item(VList& list, int32_t index) override;

 private:
  int32_t rows(const std::vector<SampleItem>& items) const;
  const std::vector<SampleItem>* section(int32_t index, int32_t& first) const;

  Properties& skin_;
  int32_t per_row_;
  std::vector<SampleItem> favorites_;
  std::vector<SampleItem> programs_;
  std::vector<SampleItem> settings_;
};

// Pages of the launcher's menus with their real keys and row records.
class SampleMenus : public MenuProvider {
 public:
  explicit SampleMenus(const Properties& skin) : skin_(skin) {}
  void get_entries(uint32_t context, const std::u16string& key, std::u16string& caption,
                   std::vector<MenuEntry>& entries) override;

 private:
  const Properties& skin_;
};
