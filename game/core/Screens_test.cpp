// The HUD title, the black fade, the pulsing screen, the delayed destroy, the white flash and
// sound effects.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "game/core/AudioSource.h"
#include "game/core/BlackFader.h"
#include "game/core/DelayDestroyer.h"
#include "game/core/MainUI.h"
#include "game/core/TemplateScreen.h"
#include "tests/CoreTestSupport.h"

namespace sr {
namespace {

// Starts each test from a booted game, so core_ and its screens exist before the test body runs.
class ScreensTest : public test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    Boot();
  }
  // Reads x alone, which stands for the whole scale as long as the tweens scale evenly.
  float Scale(const eng::Object* o) const { return o->localScale().x; }
};

// The title jumps to 0.045 and shrinks to 0.015. Halfway, a linear tween would be at 0.045 - 0.5 *
// 0.03 = 0.03, so an ease-out must already be below that.
TEST_F(ScreensTest, SetInstructionPopsTheTitleAndRestartsOnASecondCall) {
  MainUI& ui = *core_->mainUI;
  eng::Object* label = ui.titleTxt->object();
  ui.SetInstruction("SHOOT!");
  EXPECT_EQ(ui.titleTxt->text, "SHOOT!");
  EXPECT_FLOAT_EQ(Scale(label), 0.045f);
  Seconds(0.25);
  const float midway = Scale(label);
  // Ease-out: past the linear midpoint halfway through.
  EXPECT_LT(midway, 0.045f - 0.5f * 0.03f);
  EXPECT_GT(midway, 0.015f);
  ui.SetInstruction("RELOAD!");
  EXPECT_EQ(ui.titleTxt->text, "RELOAD!");
  EXPECT_FLOAT_EQ(Scale(label), 0.045f);
  // One frame barely moves the new tween, so the scale is still above the old midway value; a
  // tween carried on from there would be below it.
  Frames(1);
  EXPECT_GT(Scale(label), midway) << "the second call starts again from 0.045";
  Seconds(0.6);
  EXPECT_FLOAT_EQ(Scale(label), 0.015f);
}

// Alpha rises to 1 over 0.2 s and falls back over the next 0.2 s, so the samples at 0.1, 0.2 and
// 0.3 s expect 0.5, 1 and 0.5. The last one, at 0.41 s, is just past the end, when the object must
// also be inactive.
TEST_F(ScreensTest, FadeBlackGoesInAndOutThenHides) {
  eng::Object* faderObj = world_.find("BlackFader");
  ASSERT_NE(faderObj, nullptr);
  BlackFader& fader = *faderObj->get<BlackFader>();
  fader.FadeBlack();
  EXPECT_TRUE(faderObj->activeSelf());
  Seconds(0.1);
  EXPECT_NEAR(fader.black->color.a, 0.5f, 0.05f);
  Seconds(0.1);
  EXPECT_NEAR(fader.black->color.a, 1.0f, 0.02f);
  Seconds(0.1);
  EXPECT_NEAR(fader.black->color.a, 0.5f, 0.05f);
  EXPECT_EQ(eng::vec3(fader.black->color), eng::vec3(0.0f));
  Seconds(0.11);
  EXPECT_FLOAT_EQ(fader.black->color.a, 0.0f);
  EXPECT_FALSE(faderObj->activeSelf());
}

TEST_F(ScreensTest, FadeBlackAgainMidwayStartsOver) {
  eng::Object* faderObj = world_.find("BlackFader");
  BlackFader& fader = *faderObj->get<BlackFader>();
  fader.FadeBlack();
  Seconds(0.3);
  fader.FadeBlack();
  Seconds(0.15);
  // The first fade's out-tween was cancelled and the new one runs, but the first CloseBlack
  // still came at 0.4 s: the fader is already hidden.
  EXPECT_NEAR(fader.black->color.a, 0.75f, 0.05f);
  EXPECT_FALSE(faderObj->activeSelf());
}

TEST_F(ScreensTest, TemplateScreenPulsesWhileOpen) {
  eng::Object* screen = world_.create("Screen");
  eng::Object* pulser = world_.create("Button", screen);
  auto* t = screen->add<TemplateScreen>();
  t->pulser = pulser;
  // Starts hidden, so the check after Open proves that Open itself shows the screen.
  screen->setActive(false);
  t->Open();
  EXPECT_TRUE(screen->activeSelf());
  Seconds(0.1);
  EXPECT_NEAR(Scale(pulser), 1.1f, 0.005f);
  Seconds(0.1);
  EXPECT_NEAR(Scale(pulser), 1.0f, 0.005f);
  Seconds(0.25);  // two round trips of 0.2 s, then rest until the next beat at 1.5 s
  EXPECT_FLOAT_EQ(Scale(pulser), 1.0f);
  // Brings the time to 1.55 s, 0.05 s into the second beat, while the button is still growing.
  Seconds(1.1);
  EXPECT_GT(Scale(pulser), 1.0f) << "the pulse repeats every 1.5 s";
  t->Close();
  EXPECT_FALSE(screen->activeSelf());
  // Close has to undo all of the pulse: the scale returns to 1, the pending timed call goes and so
  // does the running tween.
  EXPECT_FLOAT_EQ(Scale(pulser), 1.0f);
  EXPECT_FALSE(t->isInvoking("Pulse"));
  EXPECT_FALSE(eng::tweens(world_).isTweening(*pulser));
}

TEST_F(ScreensTest, DestroyMeWaitsForTheNextTimedCallRun) {
  eng::Object* fx = world_.create("Effect");
  auto* dd = fx->add<DelayDestroyer>();
  // The tracked reference turns false once the object is destroyed, where the raw pointer would
  // dangle.
  const eng::Ref<eng::Object> ref(fx);
  dd->DestroyMe();
  EXPECT_TRUE(ref) << "never at once";
  Frames(1);
  EXPECT_FALSE(ref);

  eng::Object* later = world_.create("Later");
  const eng::Ref<eng::Object> laterRef(later);
  later->add<DelayDestroyer>()->DestroyMe(2.0f);
  // The samples at 1.95 s and 2.05 s bracket the 2 s delay.
  Seconds(1.95);
  EXPECT_TRUE(laterRef);
  Seconds(0.1);
  EXPECT_FALSE(laterRef);
}

TEST_F(ScreensTest, FlashFadesTheWhiteImageAndRestarts) {
  eng::Image& flash = *core_->Flash;
  gv::Flash(0.8f, 0.5f);
  Frames(1);
  EXPECT_EQ(eng::vec3(flash.color), eng::vec3(1.0f));
  Seconds(0.25);
  // Halfway through the 0.5 s fade from 0.8, alpha is 0.4.
  EXPECT_NEAR(flash.color.a, 0.4f, 0.03f);
  gv::Flash();  // from 1 over 1 s, the first one cancelled
  Seconds(0.5);
  EXPECT_NEAR(flash.color.a, 0.5f, 0.03f);
  // Now 1.05 s after the second flash, just past its 1 s length, so alpha must be exactly 0.
  Seconds(0.55);
  EXPECT_FLOAT_EQ(flash.color.a, 0.0f);
}

TEST_F(ScreensTest, PlaySfxPitches) {
  AudioSource& src = *world_.create("Shot")->add<AudioSource>();
  src.clip = "shot";
  gv::PlaySFX(src, 1.3f);
  ASSERT_EQ(audio_->plays.size(), 1u);
  EXPECT_EQ(audio_->plays[0].clip, "shot");
  EXPECT_FLOAT_EQ(audio_->plays[0].pitch, 1.3f);
  EXPECT_FLOAT_EQ(src.pitch, 1.3f);

  // Without a pitch argument each play draws one between 0.8 and 1.0. The fixed seed makes the
  // 2000 draws repeatable, so the checks that they come within 0.01 of both ends cannot fail by
  // chance.
  eng::random().reseed(3);
  float lo = 1, hi = 0;
  for (int i = 0; i < 2000; ++i) {
    gv::PlaySFX(src);
    const float p = audio_->plays.back().pitch;
    ASSERT_GE(p, 0.8f);
    ASSERT_LE(p, 1.0f);
    lo = std::min(lo, p);
    hi = std::max(hi, p);
  }
  EXPECT_LT(lo, 0.81f);
  EXPECT_GT(hi, 0.99f);

  // With audio switched off in the save, the call must not reach the audio backend, so the number
  // of recorded plays stays put.
  pd::saveData().audioEnabled = false;
  const size_t before = audio_->plays.size();
  gv::PlaySFX(src, 1.0f);
  EXPECT_EQ(audio_->plays.size(), before);
}

}  // namespace
}  // namespace sr
