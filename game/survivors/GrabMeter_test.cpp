/*
 * Checks the grab meter by tapping it with the arrows placed at chosen positions and then looking
 * at what the level has pending. The fixture builds the meter by hand, TapAt carries one attempt
 * from Open to GrabResult, and the tests let simulated time pass with Run. Because the outcome is
 * a delayed call on the level, a wait must be long enough for the meter to answer yet end before
 * that call fires.
 */
#include "game/survivors/GrabMeter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens/ScreenTestSupport.h"

namespace sr {
namespace {

class GrabMeterTest : public testing::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    eng::Object* root = world.create("grabMeter");
    meter = root->add<GrabMeter>();
    meter->reloadingTxt = Label("prompt", root);
    meter->arrows = world.create("arrows", root);
    meter->grabBtn = world.create("grabBtn", root);
    meter->grabFlash = Picture("flash", root);
    // Left inactive so that Open is what shows the meter.
    root->setActive(false);
    Collaborators();
  }
  // The level's answer to the tap: the survivor jumps in (and the level ends half a second
  // later), or falls (and the second chance follows 1.5 s later).
  bool Jumped() const { return level->isInvoking("OffHand"); }
  bool Fell() const { return level->isInvoking("DelayedEndCatch"); }
  // Opens the meter, waits for the button, and taps with the arrows at x.
  void TapAt(float x) {
    // Calls left over from an earlier tap would make Jumped or Fell report the previous case.
    for (const char* op : {"OffHand", "DelayedEndCatch", "LevelCompleteCameraMove"}) level->cancelInvoke(op);
    meter->Open();
    Run(0.3);
    eng::vec3 p = meter->arrows->localPosition();
    p.x = x;
    meter->arrows->setLocalPosition(p);
    meter->GrabResult();
  }
  GrabMeter* meter = nullptr;
};

TEST_F(GrabMeterTest, WindowIsStrictlyInsideItsBounds) {
  struct Case {
    float x;
    bool caught;
  };
  const Case cases[] = {{-0.073f, false}, {0.073f, false}, {-0.0729f, true}, {0.0729f, true},
                        {0.0f, true},     {0.205f, false}, {-0.1f, false}};
  for (const Case& c : cases) {
    TapAt(c.x);
    // The answer comes after 1 s and OffHand would fire at 1.5 s, so 1.1 s finds it still pending.
    Run(1.1);
    EXPECT_EQ(Jumped(), c.caught) << c.x;
    EXPECT_EQ(Fell(), !c.caught) << c.x;
    EXPECT_FALSE(meter->object()->activeSelf()) << c.x;
    EXPECT_FLOAT_EQ(meter->arrows->localPosition().x, c.x) << "frozen where tapped";
  }
}

TEST_F(GrabMeterTest, ButtonAppearsAfterAQuarterSecondAndTheAimIsOff) {
  meter->Open();
  EXPECT_TRUE(meter->object()->activeSelf());
  EXPECT_FALSE(meter->grabBtn->activeSelf());
  EXPECT_FALSE(core->touchDragger->object()->activeSelf());
  EXPECT_EQ(meter->reloadingTxt->text, "TAP TO GRAB");
  // 0.2 s and then 0.27 s in total bracket the quarter second.
  Run(0.2);
  EXPECT_FALSE(meter->grabBtn->activeSelf());
  EXPECT_EQ(level->rescueState, 0);
  Run(0.07);
  EXPECT_TRUE(meter->grabBtn->activeSelf());
  EXPECT_EQ(level->rescueState, 2);
  EXPECT_EQ(MissingCollaborators(), 0u);
}

TEST_F(GrabMeterTest, ArrowsSweepLinearlyBothWays) {
  meter->Open();
  Run(0.5);
  EXPECT_NEAR(meter->arrows->localPosition().x, 0.0f, 0.01f);
  Run(0.5);
  EXPECT_NEAR(meter->arrows->localPosition().x, 0.205f, 0.01f);
  // One crossing takes 1 s at 0.41 per second, so 0.25 s after the turn the arrows are back from
  // 0.205 to 0.1025.
  Run(0.25);
  EXPECT_NEAR(meter->arrows->localPosition().x, 0.1025f, 0.01f);
}

TEST_F(GrabMeterTest, SuccessPraisesAndJumpsOneSecondLater) {
  TapAt(0.01f);
  EXPECT_EQ(meter->reloadingTxt->text, "NICE!");
  EXPECT_FLOAT_EQ(meter->reloadingTxt->object()->localScale().x, GrabMeter::kPraiseScale);
  EXPECT_FALSE(meter->grabBtn->activeSelf());
  Run(0.95);
  EXPECT_FALSE(Jumped());
  EXPECT_NEAR(meter->reloadingTxt->object()->localScale().x, GrabMeter::kPromptScale, 1e-6);
  Run(0.1);
  EXPECT_TRUE(Jumped());
  EXPECT_FALSE(meter->object()->activeSelf());
}

TEST_F(GrabMeterTest, OnlyTheFirstGrabEverIsLogged) {
  TapAt(0.2f);
  Run(1.1);
  TapAt(0.0f);
  Run(1.1);
  EXPECT_EQ(Designs(), std::vector<std::string>{"FirstGrabFail"});
  EXPECT_EQ(pd::saveData().firstCatch, 1);
  // Clearing the saved flag makes the next tap count as the first again; it is logged at the tap,
  // without a wait.
  pd::saveData().firstCatch = 0;
  TapAt(0.0f);
  EXPECT_EQ(Designs(), (std::vector<std::string>{"FirstGrabFail", "FirstGrabSuccess"}));
}

}  // namespace
}  // namespace sr
