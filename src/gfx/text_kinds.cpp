/*
 * Lists the text node kind, made as a Text node, and registers that list.
 */
#include "gfx/text_kinds.h"

#include "gfx/text.h"

namespace {

const NodeKind text_kinds[] = {
    {u"text", make_node<Text>},
};

}  // namespace

std::span<const NodeKind> text_node_kinds() { return text_kinds; }

void register_text_kinds() { register_node_kinds(text_node_kinds()); }
