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
    rr->headRef->object()->setLocalPosition({0.1f, 0.2f, 0.3f});
    rr->dogRef = world.create("dog", root);
    root->setActive(false);
    home = world.create("home")->add<Home>();
    Links& l = links();
    l.home = home;
    l.touchAim = world.create("touch");
    l.runningMan = [this] { return runner.get(); };
    l.endGrabYesReward = [this] { ++yes; };
    l.endGrabNoReward = [this] { ++no; };
  }
  RetryReward* rr = nullptr;
  Home* home = nullptr;
  eng::Ref<RunningMan> runner;
  int yes = 0, no = 0;
};

TEST_F(RetryTest, CountdownRunsOutAfterEightSecondsLikeDeclining) {
  home->savedMoneyAmount = 280;
  runner = Person("runner");
  rr->Open();
  EXPECT_EQ(rr->noThanksTxt->text, "(Lose $280)");
  EXPECT_FALSE(rr->noThanksBtn->activeSelf());
  Run(1.95);
  EXPECT_FALSE(rr->noThanksBtn->activeSelf()) << "no decline in the first 2 s";
  Run(0.1);
  EXPECT_TRUE(rr->noThanksBtn->activeSelf());
  Run(3.95);  // 6 s
  EXPECT_NEAR(rr->fill->fillAmount, 0.25f, 0.01f);
  EXPECT_FALSE(links().touchAim->activeSelf());
  links().touchAim->setActive(true);
  Run(1.9);  // 7.9 s
  EXPECT_FALSE(links().touchAim->activeSelf()) << "kept hidden while shown";
  EXPECT_EQ(no, 0);
  EXPECT_TRUE(rr->object()->activeSelf());
  Run(0.15);
  EXPECT_EQ(no, 1);
  EXPECT_EQ(yes, 0);
  EXPECT_FLOAT_EQ(rr->fill->fillAmount, 0.0f);
  EXPECT_FALSE(rr->object()->activeSelf());
  Run(10);
  EXPECT_EQ(no, 1) << "ends once";
}

TEST_F(RetryTest, SecondChanceBothWaysEndsOnce) {
  struct Case {
    bool grant;
  };
  for (Case c : {Case{true}, Case{false}}) {
    yes = no = 0;
    runner = Person("runner");
    rr->Open();
    Run(2.5);
    if (c.grant)
      rr->GiveReward();
    else
      rr->EndRewardTimer();  // the decline button
    EXPECT_FALSE(rr->object()->activeSelf());
    Run(8);
    EXPECT_EQ(yes, c.grant ? 1 : 0);
    EXPECT_EQ(no, c.grant ? 0 : 1);
    EXPECT_FLOAT_EQ(rr->btn->localScale().x, 1.0f) << "pulse settled";
  }
}

TEST_F(RetryTest, HeadCopyOrDogPicture) {
  runner = Person("runner");
  rr->Open();
  ASSERT_TRUE(rr->head);
  EXPECT_NE(rr->head.get(), runner->head.get());
  EXPECT_EQ(rr->head->object()->parent(), rr->headHolder.get());
  EXPECT_EQ(rr->head->object()->localPosition(), eng::vec3(0.1f, 0.2f, 0.3f));
  EXPECT_FALSE(rr->dogRef->activeSelf());
  rr->Close();
  rr->Open();  // a later level: still one copy
  Run(0.05);
  int copies = 0;
  for (eng::Object* c : rr->headHolder->children()) copies += c->name == "head";
  EXPECT_EQ(copies, 1);
  rr->Close();

  runner = Person("dog", 2, 1, true);
  rr->Open();
  EXPECT_FALSE(rr->head);
  EXPECT_TRUE(rr->dogRef->activeSelf());
  EXPECT_EQ(rr->noThanksTxt->text, "(Lose $0)");
}

TEST_F(RetryTest, PlainRetryPopsAndPulses) {
  eng::Object* root = world.create("retry");
  auto* r = root->add<Retry>();
  r->btn = world.create("btn", root);
  r->titleTxt = Label("title", root);
  r->bkgd = Picture("bkgd", root);
  int fails = 0;
  links().logLevelFail = [&](int) { ++fails; };
  r->Open();
  EXPECT_EQ(fails, 1);
  EXPECT_FLOAT_EQ(r->btn->localScale().x, 0.0f);
  Run(0.45);
  EXPECT_NEAR(r->bkgd->color.a, 0.8f, 1e-4);
  Run(0.5);
  EXPECT_NEAR(r->btn->localScale().x, 1.0f, 1e-4);
  Run(0.25);
  EXPECT_TRUE(r->isInvoking("Pulse"));
  r->Close();
  EXPECT_FALSE(r->isInvoking("Pulse"));
  EXPECT_FALSE(root->activeSelf());
}

}  // namespace
}  // namespace sr
