// The content of the Today item: four counter buttons (unread messages,
// active tasks, unread e-mail, missed calls), each with an indicator that
// shows its count, and the element that starts the launcher. Counters are
// read again on every life_cycle; taps start the matching programs.
#pragma once
#include <array>
#include <cstdint>

#include "today/today_kinds.h"
#include "widgets/button/button.h"
#include "skin/form.h"
#include "skin/properties.h"

class Text;

class TodayMainForm : public Form, public ReloadListener, public ButtonListener, public GeometryListener {
 public:
  static constexpr size_t slot_count = 4;

  // Registers the form's element kinds for its life and binds the skin's
  // node "Today"; a skin without it, or without one of the elements the form
  // binds, throws the skin exceptions.
  explicit TodayMainForm(Properties& skin);
  ~TodayMainForm() override;

  void reload_skin(Properties& skin) override;
  // Reads the counters again; dt is not used and the children do not run.
  void life_cycle(double dt) override;
  // A tap on one of the four buttons.
  void on_click(Button& button, const ClickInfo& info) override;

  Button* button(size_t slot) const { return buttons_[slot]; }
  Node* indicator(size_t slot) const { return indicators_[slot]; }
  Text* text(size_t slot) const { return texts_[slot]; }
  Button* launcher_element() const { return launcher_element_; }

 private:
  // Taps on the launcher element.
  class LauncherListener : public ButtonListener, public GeometryListener {
   public:
    explicit LauncherListener(TodayMainForm& form) : form_(form) {}
    void on_click(Button& button, const ClickInfo& info) override;

   private:
    TodayMainForm& form_;
  };

  void update_counters();

  ScopedTodayKinds kinds_;
  LauncherListener launcher_listener_{*this};
  std::array<Button*, slot_count> buttons_{};
  std::array<Node*, slot_count> indicators_{};
  std::array<Text*, slot_count> texts_{};
  Button* launcher_element_ = nullptr;
};
