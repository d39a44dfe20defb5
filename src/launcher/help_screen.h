// The help page shown in the launcher itself, for a desktop where nothing
// opens HTML: the skin's node "Help", with the text element "text", which
// scrolls when dragged, and the button "back", which closes the screen.
#pragma once
#include <string>

#include "skin/form.h"
#include "skin/properties.h"
#include "widgets/button/button.h"
#include "widgets/text/text.h"

class HelpScreen final : public Form, public ReloadListener, public ButtonListener, public GeometryListener {
 public:
  // A skin without "Help" is allowed (available() is false then); a "Help"
  // without "text" or "back" throws skin::NodeNotFound.
  explicit HelpScreen(Properties& skin);
  ~HelpScreen() override;

  void reload_skin(Properties& skin) override;
  bool available() const { return text_ != nullptr; }
  // Shows `text` from its top (pushed like the about screen, so that its
  // transition runs); false when the skin has no help page.
  bool show_text(const std::u16string& text);
  const Text* text() const { return text_; }

 private:
  void on_click(Button& button, const ClickInfo& info) override;
  // Builds the page from the skin afresh, with the text shown last.
  void build(Properties& skin);

  Text* text_ = nullptr;  // in the tree; also one of the form's interactive elements
  std::u16string shown_;
};
