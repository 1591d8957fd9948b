// The rescue screens inside the main scene: their buttons through the router, the rewarded
// choices and the loop from a won level to the next one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/ButtonCore.h"
#include "game/core/MainUI.h"
#include "game/screens/Home.h"
#include "game/screens/LevelComplete.h"
#include "game/screens/Links.h"
#include "game/screens/Retry.h"
#include "game/survivors/GrabMeter.h"
#include "game/survivors/Speech.h"
#include "tests/CoreTestSupport.h"

namespace sr {
namespace {

class RescueFlowTest : public test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    Boot();
    Links& l = links();
    l.beginNextLevel = [this] {
      ++levels;
      core_->BeginNextLevel();
    };
    l.initLevel = [this](bool boss) { inits.push_back(boss); };
    l.endGrabYesReward = [this] { ++yes; };
    l.endGrabNoReward = [this] { ++no; };
    l.jumpMan = [this] { ++jumps; };
    l.failCatch = [this] { ++falls; };
  }
  void TearDown() override {
    resetLinks();
    SceneFixture::TearDown();
  }
  // The scene's own button carrying the command (shown or not).
  ButtonCore* Find(const std::string& command) {
    ButtonCore* found = nullptr;
    world_.forEachComponent([&](eng::Component& c) {
      if (auto* b = dynamic_cast<ButtonCore*>(&c); b && b->buttonID == command) found = b;
    });
    return found;
  }
  void Press(const std::string& command) {
    ButtonCore* b = Find(command);
    ASSERT_NE(b, nullptr) << command;
    b->OnPointerDown();
    b->OnPointerUp();
    b->OnPointerClick();
  }
  int levels = 0, yes = 0, no = 0, jumps = 0, falls = 0;
  std::vector<bool> inits;
};

TEST_F(RescueFlowTest, EveryScreenAndCommandIsInTheScene) {
  EXPECT_TRUE(core_->home && core_->levelComplete && core_->retry && core_->retryReward && core_->endSpeech &&
              core_->messageManager && core_->nextPopup);
  EXPECT_TRUE(core_->mainUI->grabMeter);
  for (const char* command :
       {"grabMeter", "retry", "retryRewardYes", "retryRewardNoThanks", "next", "homeChoice0", "homeChoice1"})
    EXPECT_NE(Find(command), nullptr) << command;
  EXPECT_FALSE(core_->home->jokes.empty());
  EXPECT_FALSE(core_->levelComplete->speechStrings.empty());
  EXPECT_FALSE(core_->messageManager->encourageStrings.empty());
}

TEST_F(RescueFlowTest, WinGoesHomeAndTheRewardedPickPaysAfterTheNextWin) {
  SaveData& s = pd::saveData();
  core_->levelComplete->Open();
  EXPECT_EQ(s.hiddenLevelID, 1);
  Seconds(3.35);
  EXPECT_FALSE(core_->levelComplete->object()->activeSelf());
  EXPECT_TRUE(core_->home->object()->activeSelf()) << "Core.EnterHome opened the home screen";
  Seconds(1.6);
  EXPECT_FLOAT_EQ(world_.timeScale(), 0.2f);
  Press("homeChoice1");
  EXPECT_EQ(gv::runnerLoadPath, "RunningGirl");
  EXPECT_EQ(core_->home->savedMoneyAmount, 300);
  EXPECT_EQ(core_->adsRef->rewardType, "savePersonReward");
  Seconds(0.41);
  EXPECT_EQ(levels, 1) << "the next level starts 0.4 s of game time after the pick";
  core_->levelComplete->Open();
  EXPECT_EQ(s.gold, 300);
  EXPECT_EQ(s.hiddenLevelID, 2);
  EXPECT_EQ(gv::streetProgress, -1);
  EXPECT_EQ(gv::isGunShop, 1) << "first street ends at the gun shop";
}

TEST_F(RescueFlowTest, FreePickHasNoPulseAndPaysAHundred) {
  core_->home->Open();
  Seconds(1.6);
  haptics_->pulses.clear();
  Press("homeChoice0");
  EXPECT_TRUE(haptics_->pulses.empty());
  EXPECT_EQ(gv::runnerLoadPath, "RunningMan");
  EXPECT_EQ(core_->home->savedMoneyAmount, 100);
}

TEST_F(RescueFlowTest, SecondChanceThroughItsButtons) {
  core_->retryReward->Open();
  Press("retryRewardYes");
  EXPECT_EQ(yes, 1);
  EXPECT_FALSE(core_->retryReward->object()->activeSelf());
  core_->retryReward->Open();
  Seconds(2.1);
  Press("retryRewardNoThanks");
  EXPECT_EQ(no, 1);
  Seconds(8);
  EXPECT_EQ(no, 1);
  EXPECT_EQ(yes, 1);
}

TEST_F(RescueFlowTest, GrabIsJudgedOnThePress) {
  GrabMeter& m = *core_->mainUI->grabMeter;
  m.Open();
  Seconds(0.5);  // the arrows cross the centre
  ButtonCore* b = Find("grabMeter");
  b->OnPointerDown();
  EXPECT_FALSE(m.grabBtn->activeSelf()) << "judged before the release";
  Seconds(1.05);
  EXPECT_EQ(jumps + falls, 1);
}

TEST_F(RescueFlowTest, RetryRebuildsTheSameLevel) {
  core_->retry->Open();
  Press("retry");
  EXPECT_TRUE(gv::didRetry);
  EXPECT_EQ(inits, std::vector<bool>{false});
  EXPECT_FALSE(core_->retry->object()->activeSelf());
  links().levelIsBoss = [] { return true; };
  Press("next");  // AutoNext builds the level again
  EXPECT_EQ(inits, (std::vector<bool>{false, false}));
  core_->retry->Open();
  Press("retry");
  EXPECT_EQ(inits.back(), true) << "a boss level is rebuilt as one";
}

}  // namespace
}  // namespace sr
