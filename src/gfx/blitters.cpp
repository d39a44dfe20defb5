#include "gfx/blitters.h"

namespace {

constexpr BlitRule kCopy{&blit_copy_565, &blit_copy_565, &blit_copy_565, &blit_copy_565, false};
constexpr BlitRule kKeyed{&blit_keyed_565, nullptr, &blit_copy_565, &blit_copy_565, true};
constexpr BlitRule kTranslucent25{&blit_translucent25_565, nullptr, &blit_copy_565, &blend_translucent25_565, true};
constexpr BlitRule kTranslucent50{&blit_translucent50_565, nullptr, &blit_copy_565, &blend_translucent50_565, true};
constexpr BlitRule kTranslucent75{&blit_translucent75_565, nullptr, &blit_copy_565, &blend_translucent75_565, true};
constexpr BlitRule kOpaqueOnly{&blit_opaque_only_565, nullptr, &blit_copy_565, nullptr, true};
constexpr BlitRule kMarkChanged{&blit_mark_changed_565, &blit_mark_changed_565, &blit_mark_changed_565,
                                &blit_mark_changed_565, false};

}  // namespace

#define VANTORO_RULE_BLITTER(Name, rule)                                                          \
  Name::Name() : RuleBlitter(rule) {}                                                             \
  std::unique_ptr<Blitter> Name::clone() const { return std::make_unique<Name>(); }

VANTORO_RULE_BLITTER(CopyBlitter, kCopy)
VANTORO_RULE_BLITTER(KeyedBlitter, kKeyed)
VANTORO_RULE_BLITTER(Translucent25Blitter, kTranslucent25)
VANTORO_RULE_BLITTER(Translucent50Blitter, kTranslucent50)
VANTORO_RULE_BLITTER(Translucent75Blitter, kTranslucent75)
VANTORO_RULE_BLITTER(OpaqueOnlyBlitter, kOpaqueOnly)
VANTORO_RULE_BLITTER(MarkChangedBlitter, kMarkChanged)
