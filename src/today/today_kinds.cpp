#include "today/today_kinds.h"

#include "widgets/edit/edit.h"
#include "widgets/text/text.h"
#include "widgets/button/button.h"
#include "widgets/color/color_rect.h"
#include "widgets/tables/htable.h"
#include "widgets/image/image.h"
#include "skin/node.h"
#include "widgets/tables/vtable.h"

namespace {

const NodeKind today_kinds[] = {
    {u"node", make_node<Node>},     {u"text", make_node<Text>},     {u"color", make_node<ColorRect>},
    {u"image", make_node<Image>},   {u"edit", make_node<Edit>},     {u"htable", make_node<HTable>},
    {u"vtable", make_node<VTable>}, {u"button", make_node<Button>},
};

void unregister_first(size_t count) {
  while (count > 0) skin::unregister_node(today_kinds[--count].name);
}

}  // namespace

std::span<const NodeKind> today_node_kinds() { return today_kinds; }

ScopedTodayKinds::ScopedTodayKinds() {
  size_t done = 0;
  try {
    for (; done < std::size(today_kinds); ++done) skin::register_node(today_kinds[done].name, today_kinds[done].factory);
  } catch (...) {
    unregister_first(done);
    throw;
  }
}

ScopedTodayKinds::~ScopedTodayKinds() { unregister_first(std::size(today_kinds)); }
