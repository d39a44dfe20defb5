/*
 * Lists the "vlist" kind with its factory, make_node<VList>, for the skin engine.
 */
#include "gfx/vlist_kinds.h"

#include "gfx/vlist.h"

namespace {

const NodeKind vlist_kinds[] = {
    {u"vlist", make_node<VList>},
};

}  // namespace

std::span<const NodeKind> vlist_node_kinds() { return vlist_kinds; }
