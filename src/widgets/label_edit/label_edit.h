// Kind "label_edit": an edit field ("#edit") with a hint label ("#text")
// that shows while the field is empty.
#pragma once
#include "widgets/edit/edit.h"
#include "skin/node.h"

class LabelEdit : public Node, public TextChangeListener, public GeometryListener {
 public:
  explicit LabelEdit(Node* parent) : Node(parent) {}

  // The Node attributes, then binds the children; throws skin::NodeNotFound
  // when "#edit" or "#text" is missing.
  void load(const Properties& skin, NodeRecord record) override;

  // Shows the label while the field is empty, then tells the own listener.
  void on_text_changed(Edit& edit) override;

  void set_listener(TextChangeListener* listener) { listener_ = listener; }
  Edit& edit() const { return *edit_; }
  Text& label() const { return *label_; }

 protected:
  const std::type_info& quiet_class() const override { return typeid(LabelEdit); }

 private:
  Edit* edit_ = nullptr;
  Text* label_ = nullptr;
  TextChangeListener* listener_ = nullptr;
};
