// The about screen: the skin's node "About" (a panel "about_panel" with a
// list "list" and the button "back", which closes the screen again).
#pragma once
#include "widgets/button/button.h"
#include "skin/form.h"
#include "skin/properties.h"

class AboutScreen final : public Form, public ReloadListener, public ButtonListener, public GeometryListener {
 public:
  // Throws skin::NodeNotFoundInSkin("About") or skin::NodeNotFound.
  explicit AboutScreen(Properties& skin);
  ~AboutScreen() override;

  void reload_skin(Properties& skin) override;
  // Pushes the screen (not as an overlay, so its own transition runs).
  void show_screen();
  // Back closes the screen also where the skin binds it to no button.
  bool on_key(const KeyEvent& event) override;

 protected:
  const std::type_info& quiet_class() const override { return typeid(AboutScreen); }

 private:
  void on_click(Button& button, const ClickInfo& info) override;
};
