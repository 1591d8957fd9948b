// The rescue screens inside the main scene: their buttons through the router, the rewarded
// choices and the loop from a won level to the next one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/city/City.h"
#include "engine/core/Random.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Graphic.h"
#include "game/combat/HitFeedback.h"
#include "game/core/ButtonCore.h"
#include "game/core/MainUI.h"
#include "game/screens/Home.h"
#include "game/screens/LevelComplete.h"
#include "game/core/Wiring.h"
#include "game/level/LevelRunner.h"
#include "game/survivors/RunningMan.h"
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
    ResetMissingCollaborators();
  }
  LevelRunner& Level() { return *core_->levelRunner; }
  // How the second chance ended on the level: taken (the survivor runs back and jumps in 2 s
  // later) or lost (the reward is gone and the level ends).
  bool Taken() { return Level().isInvoking("JumpMan"); }
  bool Lost() { return core_->home->savedMoneyAmount == 0 && Level().isInvoking("OffHand"); }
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
  const eng::Ref<LevelRunner> before = core_->levelRunner;
  Press("homeChoice1");
  EXPECT_EQ(gv::runnerLoadPath, "RunningGirl");
  EXPECT_EQ(core_->home->savedMoneyAmount, 300);
  EXPECT_EQ(core_->adsRef->rewardType, "savePersonReward");
  Seconds(0.35);
  EXPECT_TRUE(core_->home->object()->activeSelf());
  Seconds(0.06);
  EXPECT_FALSE(core_->home->object()->activeSelf()) << "the next level starts 0.4 s of game time after the pick";
  EXPECT_NE(core_->levelRunner.get(), before.get());
  EXPECT_EQ(Level().sittingMan->savedPath, "RunningGirl");
  core_->levelComplete->Open();
  EXPECT_EQ(s.gold, 300);
  EXPECT_EQ(s.hiddenLevelID, 2);
  EXPECT_EQ(gv::streetProgress, -1);
  EXPECT_EQ(gv::isGunShop, 1) << "first street ends at the gun shop";
  EXPECT_EQ(MissingCollaborators(), 0u);
}

TEST_F(RescueFlowTest, HomeCandidatesTheJokeAndTheDogsGrowl) {
  Home& home = *core_->home;
  home.Open();
  ASSERT_TRUE(Level().choiceMan0 && Level().choiceMan1) << "both candidates run on the street";
  Seconds(1.55);
  EXPECT_FLOAT_EQ(world_.timeScale(), 0.2f) << "slow motion while choosing";
  EXPECT_TRUE(home.bottomContent->activeSelf());
  Press("homeChoice0");
  EXPECT_EQ(home.speechTxtRight->text, home.jokes[0]) << "the one not chosen speaks";
  EXPECT_TRUE(home.choice0Btn->object()->activeSelf()) << "cards stay";
  Seconds(0.5);

  // The rewarded pick with a dog on the left: it growls, and the jokes still advance.
  home.Open();
  Seconds(1.55);
  Level().choiceMan0->isDog = true;
  Press("homeChoice1");
  EXPECT_EQ(home.speechTxtLeft->text, "Grrr");
  EXPECT_FALSE(home.choice1Btn->object()->activeSelf());
  EXPECT_EQ(home.jokeCount, 2 % static_cast<int>(home.jokes.size()));
  EXPECT_EQ(MissingCollaborators(), 0u);
}

TEST_F(RescueFlowTest, StreetEndWithoutItsEventGoesOnToTheCityMap) {
  // The boss fight is not part of the game yet. The home screen must not hide with nothing
  // after it: the event is skipped with a logged line and the street ends on the city map.
  // (The other street-end stops are played in tests/Interludes_test.cpp.)
  struct Case {
    int32_t* flag;
    const char* step;
  };
  const Case cases[] = {{&gv::isBoss, "core.levelRunner.BossIntro"}};
  Home& home = *core_->home;
  int streets = 0;
  for (const Case& c : cases) {
    *c.flag = 1;
    gv::streetProgress = -1;  // the street's last level was just won
    home.Open();
    Frames(2);
    ++streets;
    EXPECT_FALSE(home.object()->activeSelf()) << c.step;
    ASSERT_TRUE(core_->city) << c.step << ": the city map follows";
    EXPECT_TRUE(core_->city->isComplete) << c.step;
    EXPECT_EQ(pd::saveData().currentStreet, streets) << c.step;
    EXPECT_EQ(pd::saveData().totalStreetCount, streets) << c.step;
    EXPECT_EQ(ReadSave().totalStreetCount, streets) << c.step << ": saved";
    EXPECT_EQ(gv::isBoss + gv::isGunShop + gv::isSafeHouse + gv::isStorage, 0) << c.step;
    EXPECT_GE(log_.count(std::string(c.step) +
                         " is not built yet: the street's end event (on to the city map instead) skipped"),
              1u);
    core_->PlayNextLevel();  // tap to play: the next street begins
    Frames(2);
  }
  EXPECT_EQ(MissingCollaborators(), 0u);

  // Without a running level the skip is an error, and the street still ends on the map.
  world_.destroy(core_->levelRunner->object());
  world_.frame(1 / 60.0f);
  gv::isGunShop = 1;
  home.CheckEndLevel();
  EXPECT_GE(MissingCollaborators(), 1u);
  EXPECT_GE(log_.count("missing collaborator: core.levelRunner"), 1u);
  EXPECT_EQ(gv::isGunShop, 0);
  EXPECT_TRUE(core_->city);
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
  core_->home->savedMoneyAmount = 250;
  core_->retryReward->Open();
  Press("retryRewardYes");
  EXPECT_TRUE(Taken());
  EXPECT_FALSE(Lost());
  EXPECT_FALSE(core_->retryReward->object()->activeSelf());
  Level().cancelInvoke("JumpMan");
  core_->retryReward->Open();
  Seconds(2.1);
  Press("retryRewardNoThanks");
  EXPECT_TRUE(Lost());
  EXPECT_FALSE(Taken());
  EXPECT_EQ(MissingCollaborators(), 0u);
}

TEST_F(RescueFlowTest, GrabIsJudgedOnThePress) {
  GrabMeter& m = *core_->mainUI->grabMeter;
  m.Open();
  Seconds(0.5);  // the arrows cross the centre
  ButtonCore* b = Find("grabMeter");
  b->OnPointerDown();
  EXPECT_FALSE(m.grabBtn->activeSelf()) << "judged before the release";
  Seconds(1.05);
  EXPECT_TRUE(Level().isInvoking("OffHand") || Level().isInvoking("DelayedEndCatch"))
      << "the survivor jumped in or fell";
}

TEST_F(RescueFlowTest, RetryRebuildsTheSameLevel) {
  eng::Ref<LevelRunner> before = core_->levelRunner;
  core_->retry->Open();
  Press("retry");
  EXPECT_TRUE(gv::didRetry);
  EXPECT_NE(core_->levelRunner.get(), before.get()) << "a new level";
  EXPECT_FALSE(Level().isBoss);
  EXPECT_FALSE(core_->retry->object()->activeSelf());
  before = core_->levelRunner;
  Press("next");  // AutoNext builds the level again
  EXPECT_NE(core_->levelRunner.get(), before.get());
  EXPECT_EQ(MissingCollaborators(), 0u);
}

TEST_F(RescueFlowTest, ANewStreetFromTheCityMapPaysNoSurvivorOfTheLastOne) {
  SaveData& s = pd::saveData();
  core_->home->savedMoneyAmount = 275;  // the last street's last survivor, already paid
  gv::streetProgress = -1;
  core_->OpenCity(true);
  Frames(1);
  core_->ButtonClick("play", nullptr);
  EXPECT_EQ(gv::streetProgress, 0);
  const int64_t gold = s.gold;
  core_->levelComplete->Open();  // the new street's first level, won without a survivor
  EXPECT_EQ(s.gold, gold);
  EXPECT_EQ(MissingCollaborators(), 0u);
}

TEST_F(RescueFlowTest, TheNextLevelAfterTheHomeScreenHasTheStreetsShadows) {
  core_->home->Open();
  Seconds(1.6);
  EXPECT_FLOAT_EQ(world_.system<eng::RenderSettings>().shadowDistance, 78.0f) << "the choice's view";
  Press("homeChoice0");
  Seconds(0.45);
  ASSERT_FALSE(core_->home->object()->activeSelf()) << "the next level began";
  EXPECT_FLOAT_EQ(world_.system<eng::RenderSettings>().shadowDistance, 21.2f);
}

TEST_F(RescueFlowTest, AWinDrawsTheNextZombieColour) {
  const int32_t n = static_cast<int32_t>(Level().zombieColors.size());
  ASSERT_GT(n, 1);
  eng::random().reseed(7);
  const int32_t first = eng::random().range(0, n);
  eng::random().reseed(7);
  core_->levelComplete->Open();
  EXPECT_EQ(gv::zombieColorID, first) << "the win's first draw picks the colour";
}

TEST_F(RescueFlowTest, DangerRestsWhileTheLevelsEndIsOnScreen) {
  // A street level without a survivor: the counter recovers each step and the edges follow it,
  // but not over the retry or the level complete screen.
  for (const char* screen : {"retry", "levelComplete"}) {
    ASSERT_FALSE(Level().runningMan) << screen;
    DamageFader& fader = *core_->damageFader;
    fader.Close();
    Level().deathCounter = 400;
    if (std::string(screen) == "retry")
      core_->retry->Open();
    else
      core_->levelComplete->Open();
    Frames(30);
    EXPECT_LE(Level().deathCounter, 400) << screen << ": no recovery (zombies at the vehicle still bite)";
    EXPECT_FLOAT_EQ(fader.damageLeft->color.a, 0.0f) << screen << ": no red edges over it";
    EXPECT_FALSE(fader.dangerTxt->object()->activeSelf()) << screen;
    core_->retry->Close();
    core_->levelComplete->object()->setActive(false);
  }
  // Back in play the edges follow the counter again.
  Frames(10);
  EXPECT_TRUE(core_->damageFader->object()->activeSelf());
}

}  // namespace
}  // namespace sr
