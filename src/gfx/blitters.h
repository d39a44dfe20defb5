// The blitter kinds (rules in blit_kernels.h):
//   CopyBlitter          t' = s
//   KeyedBlitter         t' = t under the key 0xF81F, else s
//   Translucent25/50/75  t' = t under the key, s where opaque, else s + 1/4, 1/2, 3/4 of t
//   OpaqueOnlyBlitter    t' = s where opaque, else t
//   MarkChangedBlitter   t' = s where t = s, else s with bit 5 set (text copied back
//                        from a scratch surface: the pixels the text changed become opaque)
#pragma once
#include "gfx/rule_blitter.h"

#define VANTORO_RULE_BLITTER(Name)                              \
  class Name final : public RuleBlitter {                       \
   public:                                                      \
    Name();                                                     \
    std::unique_ptr<Blitter> clone() const override;            \
  };

VANTORO_RULE_BLITTER(CopyBlitter)
VANTORO_RULE_BLITTER(KeyedBlitter)
VANTORO_RULE_BLITTER(Translucent25Blitter)
VANTORO_RULE_BLITTER(Translucent50Blitter)
VANTORO_RULE_BLITTER(Translucent75Blitter)
VANTORO_RULE_BLITTER(OpaqueOnlyBlitter)
VANTORO_RULE_BLITTER(MarkChangedBlitter)

#undef VANTORO_RULE_BLITTER
