/*
 * Holds the table of built-in element kinds and registers or unregisters a span of kinds with the
 * skin's node registry, unregistering in reverse order; ScopedNodeKinds ties both steps to an
 * object's lifetime.
 */
#include "widgets/builtin_kinds.h"

#include "widgets/edit/edit.h"
#include "widgets/label_edit/label_edit.h"
#include "widgets/text/text.h"
#include "widgets/vlist/vlist.h"
#include "widgets/button/button.h"
#include "widgets/check_box/check_box.h"
#include "widgets/clip/clip.h"
#include "widgets/color/color_rect.h"
#include "widgets/tables/htable.h"
#include "widgets/image/image.h"
#include "skin/node.h"
#include "widgets/old_text/old_text.h"
#include "widgets/progress/progress.h"
#include "widgets/tables/vtable.h"

namespace {

// Each row pairs a skin kind name with the factory that builds it; registration follows this
// order.
const NodeKind builtin_kinds[] = {
    {u"node", make_node<Node>},
    {u"text", make_node<Text>},
    {u"color", make_node<ColorRect>},
    {u"image", make_node<Image>},
    {u"edit", make_node<Edit>},
    {u"htable", make_node<HTable>},
    {u"vtable", make_node<VTable>},
    {u"button", make_node<Button>},
    {u"vlist", make_node<VList>},
    {u"checkbox", make_node<CheckBox>},
    {u"progress", make_node<Progress>},
    {u"oldtext", make_node<OldText>},
    {u"label_edit", make_node<LabelEdit>},
    {u"clip", make_node<Clip>},
};

}  // namespace

std::span<const NodeKind> builtin_node_kinds() { return builtin_kinds; }

void register_node_kinds(std::span<const NodeKind> kinds) {
  for (const NodeKind& kind : kinds) skin::register_node(kind.name, kind.factory);
}

void unregister_node_kinds(std::span<const NodeKind> kinds) {
  // Walking in reverse undoes register_node_kinds from its last kind back to its first.
  for (auto kind = kinds.rbegin(); kind != kinds.rend(); ++kind) skin::unregister_node(kind->name);
}

// If registration throws, the constructor fails and the destructor never runs, so the kinds
// registered before the failing one stay registered.
ScopedNodeKinds::ScopedNodeKinds(std::span<const NodeKind> kinds) : kinds_(kinds) { register_node_kinds(kinds_); }

ScopedNodeKinds::~ScopedNodeKinds() { unregister_node_kinds(kinds_); }
