/*
 * Tests fonts made from a FontDesc, which swap in test engines through platform::set_font_engine
 * to count, refuse or deny the faces and advances asked of the platform. Creation turns a point
 * size into a pixel request, falls back to a default face, and shares one representation among
 * handle copies. Measuring sums cached per-character advances and asks the engine only for
 * characters not yet cached, until reset_cache_holders clears the caches. The last test checks the
 * order in which registered cache holders are reset while holders are destroyed or created during
 * the pass.
 */
#include "gfx/font.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "font_test_support.h"
#include "gfx/font_cache.h"
#include "base/utf.h"
#include "support/log_capture.h"

namespace {

// The default 12 points becomes a 16 pixel request at 96 dpi, the height the tests below expect.
FontDesc sans(uint32_t size = 12) {
  FontDesc desc;
  desc.size = size;
  desc.face = u"DejaVu Sans";
  return desc;
}

using FontCreate = FontTest;
using FontMeasure = FontTest;
using FontExtent = FontTest;

TEST(FontDesc, PixelHeightIsTruncatedAt96Dpi) {
  // Pixels are size times scale times 96 over 72, truncated: 10 gives 960 / 72 = 13.3, so 13. The
  // largest size case is computed in 64 bits so the doubled product does not wrap.
  struct Case {
    uint32_t size, scale;
    int64_t pixels;
  } cases[] = {{12, 1, 16}, {12, 2, 32}, {10, 1, 13}, {7, 1, 9}, {0, 1, 0}, {0xFFFFFFFFu, 2, 0xFFFFFFFFll * 2 * 96 / 72}};
  for (const Case& c : cases) {
    FontDesc desc;
    desc.size = c.size;
    desc.scale = c.scale;
    EXPECT_EQ(desc.pixel_height(), c.pixels) << c.size << " x" << c.scale;
  }
}

// With scale 2 the face request is 12 * 2 * 96 / 72 = 32 pixels; bold and italic pass through as
// flags.
TEST_F(FontCreate, AsksThePlatformForAFaceOfTheDescription) {
  CountingFontEngine engine;
  FontDesc desc = sans(12);
  desc.scale = 2;
  desc.bold = 1;
  desc.italic = 1;
  Font font = Font::create(desc);
  EXPECT_EQ(engine.counts.faces, 1);
  EXPECT_EQ(engine.last_request.pixel_height, 32);
  EXPECT_TRUE(engine.last_request.bold);
  EXPECT_TRUE(engine.last_request.italic);
  EXPECT_EQ(engine.last_request.name, u"DejaVu Sans");
  // The line height is expected to exceed the requested pixel height, and the descent to lie
  // strictly inside it.
  EXPECT_GT(font.height(), 32);
  EXPECT_GT(font.descent(), 0);
  EXPECT_LT(font.descent(), font.height());
}

TEST_F(FontCreate, UnknownFaceFallsBackToAnInstalledOne) {
  FontDesc desc = sans();
  desc.face = u"Tahoma";
  // Which installed face serves is not checked, only that a face exists and measures a non-zero
  // width.
  Font font = Font::create(desc);
  ASSERT_NE(font.rep().face(), nullptr);
  EXPECT_GT(font.measure(u"Tahoma").x, 0);
}

TEST_F(FontCreate, FaceNameIsCutAt31Characters) {
  CountingFontEngine engine;
  FontDesc desc = sans();
  desc.face = std::u16string(40, u'x');
  Font font = Font::create(desc);
  // Only the request is cut to 31 characters; the description keeps all 40.
  EXPECT_EQ(engine.last_request.name, std::u16string(31, u'x'));
  EXPECT_EQ(font.desc().face, desc.face);
}

TEST_F(FontCreate, PlaceholderHasNoFaceAndMeasuresNothing) {
  CountingFontEngine engine;
  Font font;
  EXPECT_EQ(font, Font::default_font());
  EXPECT_EQ(font.desc().size, 0u);
  EXPECT_EQ(font.desc().face, u"Empty");
  EXPECT_EQ(font.rep().face(), nullptr);
  int32_t descent = -1;
  // The -1 sentinel shows that descent is written even though the placeholder has no face.
  EXPECT_EQ(font.measure(u"abc", 0, nullptr, &descent), Point(0, 0));
  EXPECT_EQ(descent, 0);
  EXPECT_EQ(font.extent(u"abc"), Point(0, 0));
  EXPECT_EQ(engine.counts.faces, 0);
  EXPECT_EQ(engine.counts.advance_calls, 0);
}

// An engine that finds no face at all, as on a system without fonts.
class NoFaceEngine final : public platform::FontEngine {
 public:
  // Registering in the constructor and clearing in the destructor limits the override to the
  // lifetime of the test's local.
  NoFaceEngine() { platform::set_font_engine(this); }
  ~NoFaceEngine() override { platform::set_font_engine(nullptr); }
  std::unique_ptr<platform::FontFace> open_face(const platform::FaceRequest&) override { return nullptr; }
};

TEST_F(FontCreate, WithoutAFaceTheFontMeasuresZeroWidthsInADefaultCell) {
  NoFaceEngine engine;
  Font font = Font::create(sans());
  EXPECT_EQ(font.rep().face(), nullptr);
  EXPECT_EQ(font.height(), 20);
  EXPECT_EQ(font.descent(), 0);
  std::vector<int32_t> positions;
  // Without a face each character still gets a position entry, all zero, while the height falls to
  // a cell of 20.
  EXPECT_EQ(font.measure(u"ab", 0, nullptr, nullptr, &positions), Point(0, 20));
  EXPECT_EQ(positions, (std::vector<int32_t>{0, 0}));
}

// An engine that cannot make one face name and makes the others as the
// platform's own engine does.
class RefusingEngine final : public platform::FontEngine {
 public:
  explicit RefusingEngine(std::u16string refused) : refused_(std::move(refused)) { platform::set_font_engine(this); }
  ~RefusingEngine() override { platform::set_font_engine(nullptr); }
  std::unique_ptr<platform::FontFace> open_face(const platform::FaceRequest& request) override {
    // Every request, the refused one and the retry included, is recorded before it is answered.
    asked.push_back(request);
    return request.name == refused_ ? nullptr : real_->open_face(request);
  }
  std::vector<platform::FaceRequest> asked;

 private:
  std::u16string refused_;
  std::unique_ptr<platform::FontEngine> real_ = platform::make_platform_font_engine();
};

TEST_F(FontCreate, AFaceThePlatformCannotMakeIsReplacedByItsDefaultFace) {
  LogCapture log;
  RefusingEngine engine(u"Broken");
  FontDesc desc = sans(12);
  desc.face = u"Broken";
  desc.bold = 1;
  Font font = Font::create(desc);
  // The refused request is followed by one for the default face name with the same 16 pixel height
  // and bold flag.
  ASSERT_EQ(engine.asked.size(), 2u);
  EXPECT_EQ(engine.asked[1].name, u"DejaVu Sans");
  EXPECT_EQ(engine.asked[1].pixel_height, 16);
  EXPECT_TRUE(engine.asked[1].bold);
  ASSERT_NE(font.rep().face(), nullptr);
  // The description keeps the asked-for name although another face serves it.
  EXPECT_EQ(font.desc().face, u"Broken");
  FontDesc fallback = sans(12);
  fallback.bold = 1;
  const Font same = Font::create(fallback);
  EXPECT_EQ(font.height(), same.height());
  // A font made straight from the fallback description measures the same, which shows the default
  // face is in use.
  EXPECT_EQ(font.measure(u"Text"), same.measure(u"Text")) << "measured with the default face";
  EXPECT_NE(log.text().find("ERROR: FontRep::FontRep() Failed to create font\n"), std::string::npos);
  // One refused name does not count as having no fonts, since other faces can still be made.
  EXPECT_TRUE(fonts_available());
}

TEST_F(FontCreate, WithoutAnyFaceNoFontsAreAvailable) {
  NoFaceEngine engine;
  EXPECT_FALSE(fonts_available());
}

TEST_F(FontCreate, CreationLogsTheScreensDensity) {
  LogCapture log;
  Font font = Font::create(sans(12), 192);
  EXPECT_NE(log.text().find("dpiy=192 log_font.lfHeight=-16}\n"), std::string::npos) << log.text();
}

TEST_F(FontCreate, HandlesShareOneRepresentation) {
  Font a = Font::create(sans());
  EXPECT_EQ(a.use_count(), 1);
  {
    Font b = a;
    Font c;
    c = b;
    EXPECT_EQ(&c.rep(), &a.rep());
    EXPECT_EQ(a.use_count(), 3);
    // Self-assignment must leave the count unchanged; three handles remain until the block ends.
    c = c;
    EXPECT_EQ(a.use_count(), 3);
  }
  EXPECT_EQ(a.use_count(), 1);
  const Font placeholder;
  const int32_t placeholder_uses = placeholder.use_count();
  a = placeholder;
  // Assigning the placeholder moves the handle onto the placeholder's shared representation,
  // adding one to its count.
  EXPECT_EQ(a.use_count(), placeholder_uses + 1);
}

TEST_F(FontMeasure, AsksOnlyForCharactersNeverSeen) {
  CountingFontEngine engine;
  Font font = Font::create(sans());
  // The three repeated characters go to the engine in one call, yet only one width is cached.
  font.measure(u"aaa");
  EXPECT_EQ(engine.counts.advance_calls, 1);
  EXPECT_EQ(engine.counts.asked, U"aaa");
  EXPECT_EQ(font.rep().width_cache_size(), 1u);

  font.measure(u"aaa");
  font.measure(u"a");
  EXPECT_EQ(engine.counts.advance_calls, 1);

  // Only b and c are new, so one call asks just those two, making asked "aaa" + "bc".
  font.measure(u"abca");
  EXPECT_EQ(engine.counts.advance_calls, 2);
  EXPECT_EQ(engine.counts.asked, U"aaabc");
  EXPECT_EQ(font.rep().width_cache_size(), 3u);
}

TEST_F(FontMeasure, SumsAdvancesWithoutKerning) {
  Font font = Font::create(sans());
  // The 16 pixel request matches what sans(12) asks for, so these advances are the ones the font
  // sums.
  platform::FaceRequest request{u"DejaVu Sans", 16, false, false};
  const int32_t a = platform_advance(request, U'A'), v = platform_advance(request, U'V');
  std::vector<int32_t> positions;
  int32_t descent = -1;
  const Point size = font.measure(u"AVA", 0, nullptr, &descent, &positions);
  EXPECT_EQ(size, Point(2 * a + v, font.height()));
  // Positions are running right edges, with no kerning adjustment between A and V.
  EXPECT_EQ(positions, (std::vector<int32_t>{a, a + v, 2 * a + v}));
  EXPECT_EQ(descent, font.descent());
}

TEST_F(FontMeasure, FitIsTheFirstCharacterBeyondTheLimit) {
  Font font = Font::create(sans());
  std::vector<int32_t> p;
  font.measure(u"abcde", 0, nullptr, nullptr, &p);
  struct Case {
    int32_t max_width, fit;
  } cases[] = {
      {0, 5}, {-3, 5}, {1, 0}, {p[0], 1}, {p[0] + 1, 1}, {p[1], 2}, {p[4] - 1, 4}, {p[4], 5}, {1000, 5},
  };
  for (const Case& c : cases) {
    int32_t fit = -1;
    font.measure(u"abcde", c.max_width, &fit);
    EXPECT_EQ(fit, c.fit) << "max_width " << c.max_width;
  }
}

TEST_F(FontMeasure, EmptyTextMeasuresNothing) {
  CountingFontEngine engine;
  Font font = Font::create(sans());
  int32_t fit = -1;
  std::vector<int32_t> positions{1, 2};
  EXPECT_EQ(font.measure(u"", 10, &fit, nullptr, &positions), Point(0, 0));
  EXPECT_EQ(fit, 0);
  // The positions vector is cleared, not left holding its earlier 1 and 2.
  EXPECT_TRUE(positions.empty());
  EXPECT_EQ(engine.counts.advance_calls, 0);
}

TEST_F(FontMeasure, SurrogatePairIsOneCharacter) {
  CountingFontEngine engine;
  Font font = Font::create(sans());
  const std::u16string text = u"a\U0001D11Eb";  // musical G clef, outside the BMP
  std::vector<int32_t> positions;
  const Point size = font.measure(text, 0, nullptr, nullptr, &positions);
  EXPECT_EQ(engine.counts.asked, U"a\U0001D11Eb");
  // Positions hold one entry per UTF-16 unit, so three characters give four entries.
  ASSERT_EQ(positions.size(), 4u);
  EXPECT_EQ(positions[2], positions[1]);  // the second half adds nothing
  EXPECT_EQ(size.x, positions[3]);

  // A lone half stands for the replacement character.
  font.measure(u"\xD800" u"c");
  // substr(3) skips the code points from the first measure; the lone high surrogate is asked as
  // U+FFFD.
  EXPECT_EQ(engine.counts.asked.substr(3), U"\uFFFDc");
}

TEST_F(FontMeasure, OrientationResetMeasuresAgain) {
  CountingFontEngine engine;
  Font font = Font::create(sans());
  font.measure(u"ab");
  // The reset empties the width cache, so measuring "ab" again asks the engine a second time.
  reset_cache_holders();
  EXPECT_EQ(font.rep().width_cache_size(), 0u);
  font.measure(u"ab");
  EXPECT_EQ(engine.counts.advance_calls, 2);
  EXPECT_EQ(engine.counts.asked, U"abab");
}

TEST_F(FontExtent, WidestLineAndAllLines) {
  Font font = Font::create(sans());
  const int32_t h = font.height();
  const int32_t ab = font.measure(u"ab").x, abcd = font.measure(u"abcd").x;
  struct Case {
    std::u16string text;
    Point size;
  } cases[] = {
      {u"", {0, 0}},
      {u"ab", {ab, h}},
      {u"ab\nabcd", {abcd, 2 * h}},
      {u"abcd\r\nab", {abcd, 2 * h}},
      {u"ab\r\rab", {ab, 3 * h}},
      {u"ab cd ab cd ab cd ab cd ab cd", {font.measure(u"ab cd ab cd ab cd ab cd ab cd").x, h}},
  };
  for (const Case& c : cases) EXPECT_EQ(font.extent(c.text), c.size) << to_utf8(c.text);
}

// A holder that records its turn and then runs the test's hook, which may
// add or remove holders.
struct Recorder : CacheHolder {
  // The log and hook are held by reference, so the test can swap the hook between passes.
  Recorder(std::vector<int>& log, std::function<void(int)>& hook, int id) : log(log), hook(hook), id(id) {}
  void reset() override {
    log.push_back(id);
    hook(id);
  }
  std::vector<int>& log;
  std::function<void(int)>& hook;
  int id;
};

TEST(CacheHolders, ResetInJoiningOrderWhileMembersComeAndGo) {
  std::vector<int> order;
  std::function<void(int)> hook;
  std::unique_ptr<Recorder> holders[5];
  for (int id : {1, 2, 3}) holders[id] = std::make_unique<Recorder>(order, hook, id);
  // The test treats constructing a Recorder as joining the holders and destroying it as leaving.
  hook = [&](int id) {
    if (id == 1) holders[2].reset();                                          // leaves before its turn
    if (id == 3) holders[4] = std::make_unique<Recorder>(order, hook, 4);  // joins behind
  };
  reset_cache_holders();
  // Holder 2 is destroyed before its turn and never runs; 4, created during 3's turn, still runs
  // in the same pass.
  EXPECT_EQ(order, (std::vector<int>{1, 3, 4}));

  order.clear();
  hook = [&](int id) {
    if (id == 3) holders[3].reset();  // leaves during its own turn
  };
  reset_cache_holders();
  // Holder 3 destroys itself after it has logged, and the pass goes on to 4.
  EXPECT_EQ(order, (std::vector<int>{1, 3, 4}));
  order.clear();
  reset_cache_holders();
  EXPECT_EQ(order, (std::vector<int>{1, 4}));
}

}  // namespace
