// The root of a screen: a Node that is built from a named record of a loaded
// skin and routes pointer and key input to the interactive elements inside
// it (buttons, lists, edit fields), which register themselves here.
#pragma once
#include <string_view>
#include <vector>

#include "skin/form_host.h"
#include "skin/node.h"

class Form : public Node {
 public:
  // Hidden until the application shows it.
  Form();
  ~Form() override;

  // Rebuilds the whole tree from the skin's named record: false, and nothing
  // changed, when the skin has no such record. Kinds missing from the node
  // registry and missing named children throw the skin exceptions, leaving
  // the tree partly built.
  bool load_from_skin(const Properties& skin, std::u16string_view name);

  // Hiding also ends every held press with a cancelled release.
  void set_visible(bool on) override;
  void on_pointer_move(const PointerEvent& event) override;
  // A press goes to the interactive elements under it, in list order, until
  // one takes it; they stay captured until the release. True while captured.
  bool on_pointer_button(const PointerEvent& event) override;
  bool on_key(const KeyEvent& event) override;
  bool on_char(std::u16string_view text) override;

  // Interactive elements join on construction and leave on destruction.
  void add_interactive(Node* element);
  void remove_interactive(Node* element);
  // An edit field taking the text input moves itself to the end.
  void move_interactive_to_end(Node* element);
  const std::vector<Node*>& interactive() const { return interactive_; }
  const std::vector<Node*>& captured() const { return captured_; }

  // The program showing this form; null until one shows it.
  FormHost* host() const { return host_; }
  void set_host(FormHost* host) { host_ = host; }

 protected:
  const std::type_info& quiet_class() const override { return typeid(Form); }

 private:
  void cancel_captured();

  std::vector<Node*> interactive_;  // not owned
  std::vector<Node*> captured_;     // pressed, waiting for the release
  FormHost* host_ = nullptr;        // not owned
};
