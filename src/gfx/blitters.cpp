/*
 * Binds each blitter class to a constant rule: its span kernel, its multi-row kernel, a RunView
 * and a flag, handed to RuleBlitter by the constructors the macro below generates.
 */
#include "gfx/blitters.h"

namespace {

// The flag is false only for copy and mark-changed, the two rules that write key pixels onto the
// target; the rules with true leave the target unchanged under a key pixel.
constexpr BlitRule kCopy{&blit_copy_565, &blit_copy_rows_565, RunView::keyed, false};
constexpr BlitRule kKeyed{&blit_keyed_565, &blit_keyed_rows_565, RunView::keyed, true};
constexpr BlitRule kTranslucent25{&blit_translucent25_565, &blit_translucent25_rows_565, RunView::translucent, true};
constexpr BlitRule kTranslucent50{&blit_translucent50_565, &blit_translucent50_rows_565, RunView::translucent, true};
constexpr BlitRule kTranslucent75{&blit_translucent75_565, &blit_translucent75_rows_565, RunView::translucent, true};
constexpr BlitRule kOpaqueOnly{&blit_opaque_only_565, &blit_opaque_only_rows_565, RunView::opaque_only, true};
constexpr BlitRule kMarkChanged{&blit_mark_changed_565, &blit_mark_changed_rows_565, RunView::keyed, false};

}  // namespace

// clone builds a new default instance instead of copying, which carries the same rule because the
// constructor takes no arguments.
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
