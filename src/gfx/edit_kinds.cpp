/*
 * Pairs the element names "edit" and "label_edit" with the node factories of Edit and LabelEdit.
 */
#include "gfx/edit_kinds.h"

#include "gfx/edit.h"
#include "gfx/label_edit.h"

namespace {

const NodeKind edit_kinds[] = {
    {u"edit", make_node<Edit>},
    {u"label_edit", make_node<LabelEdit>},
};

}  // namespace

std::span<const NodeKind> edit_node_kinds() { return edit_kinds; }
