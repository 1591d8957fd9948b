/*
 * Tests UTF-8 decoding, the baked atlas and text layout. The atlas and layout tests use the real
 * DejaVu Sans Bold and are skipped on machines without it. Positions are compared with some slack,
 * because glyph bitmaps include distance-field padding around the ink.
 */
#include "platform/sdl/Font.h"

#include <gtest/gtest.h>

#include <fstream>

namespace sr::platform {
namespace {

using eng::vec2;
using eng::vec4;

TEST(RichText, Utf8Decoding) {
  // Covers sequences of one to four bytes, then a byte that can never start one.
  const std::string s = "A\xC3\xA9\xE2\x80\xA6\xF0\x9F\x99\x82\xFF";  // A é … 🙂 (bad byte)
  std::vector<uint32_t> cps;
  for (size_t i = 0; i < s.size();) cps.push_back(nextCodepoint(s, i));
  EXPECT_EQ(cps, (std::vector<uint32_t>{'A', 0xE9, 0x2026, 0x1F642, 0xFFFD}));
}

class FontTest : public ::testing::Test {
 protected:
  // Runs before each FontTest case, so each bakes its own atlas. A skip here also skips the test
  // body.
  void SetUp() override {
    const std::string path = Font::findFile();
    if (!std::ifstream(path).good()) GTEST_SKIP() << "no DejaVu Sans Bold at " << path;
    std::string err;
    ASSERT_TRUE(font_.load(path, &err)) << err;
  }
  Font font_;
};

TEST_F(FontTest, AtlasHoldsTheGameCharacters) {
  for (uint32_t cp : {uint32_t('$'), uint32_t('0'), uint32_t('W'), uint32_t('g'), 0xE9u, 0x2026u, 0x2605u}) {
    const Glyph* g = font_.glyph(cp);
    ASSERT_NE(g, nullptr) << cp;
    EXPECT_GT(g->advance, 0);
    EXPECT_GT(g->size.x, 0);
    EXPECT_LT(g->uv0.x, g->uv1.x);
  }
  // A space draws nothing, but layout needs its entry for the advance.
  EXPECT_NE(font_.glyph(' '), nullptr);
  EXPECT_EQ(font_.glyph(0x4E2D), nullptr) << "no CJK in DejaVu Sans";
}

TEST_F(FontTest, LayoutAlignsWrapsAndScales) {
  std::vector<PlacedGlyph> out;
  const std::vector<RunView> one{{"HUD", vec4(1), false}};
  font_.layout(one, 40, vec2(400, 100), HAlign::Center, VAlign::Middle, false, 1, out);
  ASSERT_EQ(out.size(), 3u);
  const float left = out.front().pos.x;
  const float right = out.back().pos.x + out.back().glyph->size.x * out.back().scale;
  // Centred: equal margins, give or take the glyphs' distance-field padding.
  EXPECT_NEAR(left, 400 - right, 4.0f);
  const float top = out[0].pos.y, bottom = out[0].pos.y - out[0].glyph->size.y * out[0].scale;
  EXPECT_NEAR((top + bottom) * 0.5f, 50.0f, 6.0f);

  // Twice the size, twice the width.
  const vec2 m1 = font_.measure("Survivors", 30), m2 = font_.measure("Survivors", 60);
  // Metrics scale linearly with font size, so the tolerance can be tight.
  EXPECT_NEAR(m2.x, 2 * m1.x, 0.01f);
  EXPECT_NEAR(m2.y, 2 * m1.y, 0.01f);

  // Wrapping a long line in a narrow box gives several lines, none wider than the box.
  const std::vector<RunView> para{{"grab the survivor when the bar is green", vec4(1), false}};
  font_.layout(para, 40, vec2(300, 400), HAlign::Left, VAlign::Top, true, 1, out);
  float lowest = 1e9f;
  for (const PlacedGlyph& g : out) {
    // The padding is taken off to compare the ink rather than the bitmap: 8 * 40 / 48 is about 6.7
    // units.
    EXPECT_LE(g.pos.x + g.glyph->size.x * g.scale - Font::kPadding * g.scale, 300.0f + 1.0f);
    lowest = std::min(lowest, g.pos.y);
  }
  // y runs upwards, so the smallest value belongs to the last line; its glyph top must lie below
  // 400 - 80 = 320.
  EXPECT_LT(lowest, 400 - 2 * 40.0f) << "at least three lines";

  // Glyphs remember which run they came from, for span colours.
  const std::vector<RunView> runs{{"a", vec4(1), false}, {"b", vec4(1, 0, 0, 1), true}, {"c", vec4(1), false}};
  font_.layout(runs, 40, vec2(400, 100), HAlign::Left, VAlign::Top, false, 1, out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].run, 0);
  EXPECT_EQ(out[1].run, 1);
  EXPECT_EQ(out[2].run, 2);
}

}  // namespace
}  // namespace sr::platform
