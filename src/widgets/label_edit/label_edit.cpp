/*
 * Load binds the "#edit" and "#text" children and makes itself the field's text listener. Each
 * text change then shows or hides the hint label and passes the change on to its own listener.
 */
#include "widgets/label_edit/label_edit.h"

void LabelEdit::load(const Properties& skin, NodeRecord record) {
  Node::load(skin, record);
  edit_ = &child_as<Edit>(u"#edit");
  label_ = &child_as<Text>(u"#text");
  label_->set_geometry_listener(nullptr);
  edit_->set_listener(this);
  // Its place and size changes are of no interest here.
  edit_->set_geometry_listener(this);
}

void LabelEdit::on_text_changed(Edit& edit) {
  const bool empty = edit.text().empty();
  // Visibility is set only when it differs from the state the text calls for.
  if (empty && !label_->visible()) {
    label_->set_visible(true);
  } else if (!empty && label_->visible()) {
    label_->set_visible(false);
  }
  if (listener_) listener_->on_text_changed(edit);
}
