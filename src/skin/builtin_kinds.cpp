/*
 * Lists the built-in node kinds, each a skin type name with the factory that makes its node, and
 * registers or unregisters any such list with zuridi by name. ScopedNodeKinds ties a list's
 * registration to its own lifetime.
 */
#include "skin/builtin_kinds.h"

#include "gfx/edit.h"
#include "gfx/label_edit.h"
#include "gfx/text.h"
#include "gfx/vlist.h"
#include "skin/button.h"
#include "skin/check_box.h"
#include "skin/clip.h"
#include "skin/color_rect.h"
#include "skin/htable.h"
#include "skin/image.h"
#include "skin/node.h"
#include "skin/old_text.h"
#include "skin/progress.h"
#include "skin/vtable.h"

namespace {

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
  for (const NodeKind& kind : kinds) zuridi::register_node(kind.name, kind.factory);
}

void unregister_node_kinds(std::span<const NodeKind> kinds) {
  // Unregisters in the reverse of registration order, last kind first.
  for (auto kind = kinds.rbegin(); kind != kinds.rend(); ++kind) zuridi::unregister_node(kind->name);
}

// kinds_ is a span, so the listed kinds must outlive the object, whose destructor reads them again
// to unregister.
ScopedNodeKinds::ScopedNodeKinds(std::span<const NodeKind> kinds) : kinds_(kinds) { register_node_kinds(kinds_); }

ScopedNodeKinds::~ScopedNodeKinds() { unregister_node_kinds(kinds_); }
