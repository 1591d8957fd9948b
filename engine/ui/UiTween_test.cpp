/*
 * Steps a World at a fixed 60 Hz and reads the widgets' fields back to check colour, alpha and
 * fill tweens. The cases cover the halfway and end values, a fade that shares its colour with
 * another writer, and what happens to running tweens when their object's tweens are cancelled or
 * the widget is destroyed.
 */
#include "engine/ui/UiTween.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace eng {
namespace {

constexpr float kDt = 1.0f / 60.0f;

void expectColor(const vec4& got, const vec4& want, float tol) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], tol) << "channel " << i;
}

TEST(UiTween, ColourAndFillReachTheirTargetsOnTime) {
  World w;
  Object* knob = w.create("knob");
  Image* dot = knob->add<Image>();
  Image* track = w.create("track")->add<Image>();
  const vec4 grey(0xB5 / 255.0f, 0xB5 / 255.0f, 0xB5 / 255.0f, 1);
  const vec4 green(0x53 / 255.0f, 1, 0, 1);
  track->fillAmount = 0.2f;
  tweenColor(*dot, grey, green, 0.2f).ease(Ease::InOutQuad);
  tweenFill(*track, 1.0f, 0.2f);  // from the current 0.2
  // Six frames are 0.1 s, half of both tweens. InOutQuad gives exactly one half at its midpoint,
  // so the colour is the mean of the two ends, and the fill is halfway from 0.2 to 1.0.
  for (int i = 0; i < 6; ++i) w.frame(kDt);
  expectColor(dot->color, (grey + green) * 0.5f, 1e-3f);
  EXPECT_NEAR(track->fillAmount, 0.6f, 1e-3f);
  for (int i = 0; i < 6; ++i) w.frame(kDt);
  // Compared exactly: the last step has to land on the target itself, and finished tweens must
  // leave the count.
  EXPECT_EQ(dot->color, green);
  EXPECT_EQ(track->fillAmount, 1.0f);
  EXPECT_EQ(tweens(w).count(), 0u);
}

TEST(UiTween, AlphaLeavesTheColourAlone) {
  World w;
  Text* label = w.create("label")->add<Text>();
  label->color = vec4(1, 0, 0, 1);
  tweenAlpha(*label, 0.0f, 0.1f);
  label->color.g = 0.5f;  // someone else sets the colour while it fades
  for (int i = 0; i < 6; ++i) w.frame(kDt);
  expectColor(label->color, vec4(1, 0.5f, 0, 0), 1e-6f);
}

TEST(UiTween, CancelledWithTheirObjectAndSafeWhenTheWidgetGoes) {
  World w;
  Object* bar = w.create("bar");
  Image* img = bar->add<Image>();
  img->fillAmount = 0;
  tweenFill(*img, 1.0f, 1.0f);
  tweenColor(*img, vec4(0), 1.0f);
  for (int i = 0; i < 30; ++i) w.frame(kDt);
  EXPECT_EQ(tweens(w).count(*bar), 2u);
  tweens(w).cancel(*bar);
  const float f = img->fillAmount;
  for (int i = 0; i < 30; ++i) w.frame(kDt);
  EXPECT_EQ(img->fillAmount, f);
  EXPECT_GT(f, 0.4f);

  // The image goes but its object stays: the tween runs out writing nothing.
  tweenFill(*img, 0.0f, 0.5f);
  w.destroy(img);
  // Forty frames last about 0.67 s, longer than the 0.5 s tween, so the count falls to zero
  // without a cancel.
  for (int i = 0; i < 40; ++i) w.frame(kDt);
  EXPECT_EQ(tweens(w).count(*bar), 0u);
}

}  // namespace
}  // namespace eng
