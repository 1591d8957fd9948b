// The bot in the armoury's screens and the live safe house: it answers the laser offer in
// turn, collects and upgrades, switches guns and buys the second vehicle, through touches and
// button presses only.
#include <gtest/gtest.h>

#include <functional>

#include "engine/automation/Console.h"
#include "game/armoury/GunsMenu.h"
#include "game/armoury/VehicleMenu.h"
#include "game/level/AutoPlayer.h"
#include "game/level/LevelManager.h"
#include "game/safehouse/SafeHouseLiveUI.h"
#include "game/screens/OfferPopup.h"
#include "content/Game.h"
#include "game/services/TutorialManager.h"
#include "tests/CoreTestSupport.h"

namespace sr {
namespace {

// The game booted as the executable boots it, so console presses and touches reach the UI.
class AutoplayArmouryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetRunState();
    pd::saveData() = SaveData{};
    DataManager::setDataFolder(dir_.str());
  }
  void TearDown() override {
    world_.clear();
    resetRunState();
    pd::saveData() = SaveData{};
  }
  void WriteSave(const SaveData& d) {
    pd::saveData(d);
    ASSERT_TRUE(pd::save());
  }
  void Boot() {
    LaunchOptions o;
    o.dataDir = dir_.str();
    o.headless = true;
    ASSERT_TRUE(bootGame(world_, o));
    world_.frame(1 / 60.0f);
    core_ = gv::core.get();
    ASSERT_NE(core_, nullptr);
  }
  // Lets the bot act until done() or the frames run out; true if done() came.
  bool Run(AutoPlayer& bot, int frames, const std::function<bool()>& done) {
    for (int i = 0; i < frames; ++i) {
      bot.Think();
      world_.frame(1 / 60.0f);
      bot.Observe();
      if (done()) return true;
    }
    return false;
  }
  AutoPlayer Bot(int levels = 1) {
    AutoplayOptions o;
    o.levels = levels;
    return AutoPlayer(world_, world_.system<eng::Console>(), o);
  }

  test::TempDataDir dir_;
  eng::World world_;
  Core* core_ = nullptr;
  test::LogCapture log_;
};

TEST_F(AutoplayArmouryTest, AnswersTheOfferTakingItKeepingItThenLettingItGo) {
  SaveData s;
  s.offeredCount = 5;  // the next start offers the laser
  WriteSave(s);
  Boot();
  ASSERT_TRUE(core_->offer->object()->activeSelf());
  AutoPlayer bot = Bot(8);
  // The first level runs at a fifth of the speed until the first shot, the offer included.
  ASSERT_TRUE(Run(bot, 1000, [] { return gv::tempOfferGunID == GunList::kLaserID; })) << "took it";
  // Won with it: kept for three more levels, then offered again and let go.
  ASSERT_TRUE(Run(bot, 60 * 60 * 8, [&] { return bot.Summary().levelsPlayed >= 1 && gv::tempOfferGunID == -1; }));
  EXPECT_EQ(bot.Summary().levelsPlayed, 4);
  EXPECT_EQ(log_.count("autoplay: answered the laser offer with \"OfferOk\""), 2u);
  EXPECT_EQ(log_.count("autoplay: answered the laser offer with \"OfferNo\""), 1u);
  EXPECT_EQ(gv::laserRounds, 0);
}

TEST_F(AutoplayArmouryTest, CollectsTheBoxAndBuysAnAffordableUpgrade) {
  SaveData s;
  s.firstOpen = false;  // a returning player: the box is full
  s.safeHousePeople = {"RunningMan", "RunningKid"};
  s.jobsTracker = {0, 1};
  s.gold = 60;
  WriteSave(s);
  Boot();
  ASSERT_EQ(pd::saveData().cashBoxCash, 50);
  core_->levelManager->ClearLevel();  // as the city map does
  core_->safeHouseLive->Open();
  AutoPlayer bot = Bot();
  ASSERT_TRUE(Run(bot, 600, [this] { return !core_->safeHouseLive->object()->activeSelf(); })) << "left again";
  const SaveData& now = pd::saveData();
  EXPECT_EQ(now.cashBoxCash, 0);
  EXPECT_EQ(now.upgrade0 + now.upgrade1 + now.upgrade2, 1);
  EXPECT_EQ(now.gold, 60 + 50 - 100);
}

TEST_F(AutoplayArmouryTest, SwitchesGunsAndPlaysOnTheNewOne) {
  SaveData s;
  s.gunStatus = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
  WriteSave(s);
  Boot();
  core_->OpenGunMenu();
  const size_t starts = log_.count("== INIT LEVEL");
  AutoPlayer bot = Bot();
  // Starting the street from the menu takes the menu away: each visit builds its own.
  ASSERT_TRUE(Run(bot, 600, [this] { return !core_->gunMenu; }));
  EXPECT_EQ(pd::saveData().currentGun, 6);
  EXPECT_EQ(log_.count("== INIT LEVEL"), starts + 1) << "played on the gun it chose";
}

TEST_F(AutoplayArmouryTest, BuysTheSecondVehicleWhenItCan) {
  SaveData s;
  s.gold = 2300;
  WriteSave(s);
  Boot();
  core_->OpenVehicleMenu();
  AutoPlayer bot = Bot();
  ASSERT_TRUE(Run(bot, 600, [this] { return !core_->vehicleMenu; }));
  EXPECT_EQ(pd::saveData().currentVehicle, 1);
  EXPECT_EQ(pd::saveData().gold, 300);
}

}  // namespace
}  // namespace sr
