/*
 * Steps the retry screens through simulated time and checks what they leave behind on the level,
 * the Home and the HUD. The fixture builds a RetryReward by hand and connects it to the
 * collaborators from ScreenTest; the plain Retry is built inside its own test. Outcomes are read
 * from the calls pending on the LevelRunner, whose object is inactive, so the tests cancel those
 * calls themselves before looking for a second ending.
 */
#include "game/screens/Retry.h"

#include <gtest/gtest.h>

#include "game/screens/Home.h"
#include "game/screens/ScreenTestSupport.h"

namespace sr {
namespace {

class RetryTest : public testing::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    eng::Object* root = world.create("retryReward");
    rr = root->add<RetryReward>();
    rr->btn = world.create("btn", root);
    rr->titleTxt = Label("title", root);
    rr->bkgd = Picture("bkgd", root);
    rr->fill = Picture("fill", root);
    rr->noThanksBtn = world.create("noThanks", root);
    rr->noThanksTxt = Label("noThanksTxt", rr->noThanksBtn.get());
    rr->headHolder = world.create("headHolder", root);
    rr->headRef = world.create("headRef", rr->headHolder.get())->add<HeadDynamic>();
    // An uneven offset, so the head test can tell a copy placed like headRef from one left at the
    // origin.
    rr->headRef->object()->setLocalPosition({0.1f, 0.2f, 0.3f});
    rr->dogRef = world.create("dog", root);
    // The screen starts hidden, which makes Open responsible for activating it.
    root->setActive(false);
    home = world.create("home")->add<Home>();
    Collaborators().home = home;
  }
  void SetRunner(RunningMan* r) { level->runningMan = r; }
  RunningMan* Runner() const { return level->runningMan.get(); }
  // How the second chance ended on the level: taken (the survivor runs back and jumps in 2 s
  // later) or lost (the survivor is gone and so is the reward).
  bool Taken() const { return level->isInvoking("JumpMan"); }
  // All three signs are needed: the runner reference is gone, the money is zero and OffHand is
  // pending.
  bool Lost() const { return Runner() == nullptr && home->savedMoneyAmount == 0 && level->isInvoking("OffHand"); }
  eng::Object* Aim() const { return core->touchDragger->object(); }
  RetryReward* rr = nullptr;
  Home* home = nullptr;
};

// Leaves the offer alone for the full countdown, checking on both sides of the 2 s and 8 s marks.
TEST_F(RetryTest, CountdownRunsOutAfterEightSecondsLikeDeclining) {
  home->savedMoneyAmount = 280;
  SetRunner(Person("runner"));
  rr->Open();
  EXPECT_EQ(rr->noThanksTxt->text, "(Lose $280)");
  EXPECT_FALSE(rr->noThanksBtn->activeSelf());
  Run(1.95);
  EXPECT_FALSE(rr->noThanksBtn->activeSelf()) << "no decline in the first 2 s";
  Run(0.1);
  EXPECT_TRUE(rr->noThanksBtn->activeSelf());
  // 1.95 + 0.1 + 3.95 = 6 s have passed, so 2 of 8 s remain and the fill is at 0.25.
  Run(3.95);  // 6 s
  EXPECT_NEAR(rr->fill->fillAmount, 0.25f, 0.01f);
  EXPECT_FALSE(Aim()->activeSelf());
  // Plays the part of other code switching aiming back on; fixedUpdate has to hide it again.
  Aim()->setActive(true);
  Run(1.9);  // 7.9 s
  EXPECT_FALSE(Aim()->activeSelf()) << "kept hidden while shown";
  EXPECT_FALSE(Lost());
  EXPECT_TRUE(rr->object()->activeSelf());
  Run(0.15);
  EXPECT_TRUE(Lost());
  EXPECT_FALSE(Taken());
  EXPECT_FLOAT_EQ(rr->fill->fillAmount, 0.0f);
  EXPECT_FALSE(rr->object()->activeSelf());
  // With the first ending's call removed, OffHand could only be pending again if the countdown
  // ended the offer twice.
  level->cancelInvoke("OffHand");
  Run(10);
  EXPECT_FALSE(level->isInvoking("OffHand")) << "ends once";
  EXPECT_EQ(MissingCollaborators(), 0u);
}

// Ends the offer at 2.5 s by reward and then by refusal, reopening the same screen for the second
// case.
TEST_F(RetryTest, SecondChanceBothWaysEndsOnce) {
  struct Case {
    bool grant;
  };
  for (Case c : {Case{true}, Case{false}}) {
    home->savedMoneyAmount = 250;
    SetRunner(Person("runner"));
    rr->Open();
    Run(2.5);
    if (c.grant)
      rr->GiveReward();
    else
      rr->EndRewardTimer();  // the decline button
    EXPECT_FALSE(rr->object()->activeSelf());
    EXPECT_EQ(Taken(), c.grant);
    EXPECT_EQ(Lost(), !c.grant);
    for (const char* op : {"JumpMan", "OffHand", "LevelCompleteCameraMove"}) level->cancelInvoke(op);
    // Passes the 8 s mark of the closed offer, where a countdown that was not cancelled would
    // fire.
    Run(8);
    EXPECT_FALSE(Taken() || level->isInvoking("OffHand")) << "the 8 s timer ends nothing twice";
    EXPECT_EQ(home->savedMoneyAmount, c.grant ? 250 : 0);
    // Close has to put the button back to scale 1 even if it lands in the middle of a swell.
    EXPECT_FLOAT_EQ(rr->btn->localScale().x, 1.0f) << "pulse settled";
  }
}

TEST_F(RetryTest, HeadCopyOrDogPicture) {
  SetRunner(Person("runner"));
  rr->Open();
  ASSERT_TRUE(rr->head);
  EXPECT_NE(rr->head.get(), Runner()->head.get());
  EXPECT_EQ(rr->head->object()->parent(), rr->headHolder.get());
  EXPECT_EQ(rr->head->object()->localPosition(), eng::vec3(0.1f, 0.2f, 0.3f));
  EXPECT_FALSE(rr->dogRef->activeSelf());
  rr->Close();
  rr->Open();  // a later level: still one copy
  // Three frames let the destroyed earlier copy disappear before the children are counted.
  Run(0.05);
  int copies = 0;
  // Counts by the name the copy keeps from the runner's head; headRef sits under the same holder
  // but has another name.
  for (eng::Object* c : rr->headHolder->children()) copies += c->name == "head";
  EXPECT_EQ(copies, 1);
  rr->Close();

  // The last argument makes a dog, which Person builds without a head, so the screen must fall
  // back to the picture and drop its old head reference.
  SetRunner(Person("dog", 2, 1, true));
  rr->Open();
  EXPECT_FALSE(rr->head);
  EXPECT_TRUE(rr->dogRef->activeSelf());
  EXPECT_EQ(rr->noThanksTxt->text, "(Lose $0)");
}

// Follows the opening at 0.45, 0.95 and 1.2 s, one stop for each stage of the animation.
TEST_F(RetryTest, PlainRetryPopsAndPulses) {
  eng::Object* root = world.create("retry");
  auto* r = root->add<Retry>();
  r->btn = world.create("btn", root);
  r->titleTxt = Label("title", root);
  r->bkgd = Picture("bkgd", root);
  Collaborators();
  pd::saveData().hiddenLevelID = 12;
  r->Open();
  EXPECT_EQ(Progressions("Level 0012"), 1u);
  EXPECT_FALSE(core->bombButton->activeSelf());
  EXPECT_FALSE(core->mainUI->money->object()->activeSelf());
  EXPECT_FLOAT_EQ(r->btn->localScale().x, 0.0f);
  // The background fade takes 0.4 s and is over, while the button is still waiting out its 0.5 s
  // delay.
  Run(0.45);
  EXPECT_NEAR(r->bkgd->color.a, 0.8f, 1e-4);
  // At 0.95 s the pop-in, done at 0.8 s, has settled, and the first pulse at 1.15 s has not yet
  // disturbed the scale.
  Run(0.5);
  EXPECT_NEAR(r->btn->localScale().x, 1.0f, 1e-4);
  // At 1.2 s the first pulse has run and queued the next, which Close must then cancel.
  Run(0.25);
  EXPECT_TRUE(r->isInvoking("Pulse"));
  r->Close();
  EXPECT_FALSE(r->isInvoking("Pulse"));
  EXPECT_FALSE(root->activeSelf());
}

}  // namespace
}  // namespace sr
