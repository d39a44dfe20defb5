#include "skin/text_align.h"

HAlign parse_halign(std::u16string_view word) {
  if (word == u"LEFT") return HAlign::left;
  if (word == u"RIGHT") return HAlign::right;
  if (word == u"JUSTIFY") return HAlign::justify;
  return HAlign::center;
}

VAlign parse_valign(std::u16string_view word) {
  if (word == u"TOP") return VAlign::top;
  if (word == u"BOTTOM") return VAlign::bottom;
  return VAlign::vcenter;
}
