// The live safe house in the booted main scene: salaries through the real salary timer, presses
// through the router, the double speed through the rewarded action.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/core/ButtonCore.h"
#include "game/safehouse/SafeHouseLive.h"
#include "game/safehouse/SafeHouseLiveUI.h"
#include "game/safehouse/UpgradeIdleBtn.h"
#include "tests/CoreTestSupport.h"

namespace sr {
namespace {

// Boots the main scene from a written save, then lets simulated time pay salaries and presses real
// buttons to collect, upgrade and speed up. BootWith must come before Open and the button helpers,
// since they work through the ui pointer it fills. Checks compare three places: the record in
// memory, the record read back through ReadSave, and the texts and objects on the screen. Most
// waits sit just before or just after a tick, so a change to the tick length breaks them.
class SafeHouseLiveTest : public test::SceneFixture {
 protected:
  // Residents by job position; the first boot of a record leaves its cash box as it is.
  void BootWith(const std::vector<int32_t>& jobs, int64_t gold = 0) {
    SaveData s;
    // Resident i holds jobs[i]; even places are men and odd ones women, so {0, 1} gives a man with
    // job 0 and a woman with job 1.
    for (size_t i = 0; i < jobs.size(); ++i) s.safeHousePeople.emplace_back(i % 2 ? "RunningWoman" : "RunningMan");
    s.jobsTracker = jobs;
    // The look lists run parallel to safeHousePeople, so each needs one entry per resident.
    for (auto* looks : {&s.safeHousePeopleHair, &s.safeHousePeopleDress, &s.safeHousePeopleHat,
                        &s.safeHousePeoplePants, &s.safeHousePeopleShirt})
      looks->assign(jobs.size(), -1);
    s.gold = gold;
    // Written before Boot, so that the scene starts from this record.
    WriteSave(s);
    Boot();
    ui = core_->safeHouseLive.get();
    ASSERT_NE(ui, nullptr);
  }
  void Open() { ui->Open(); }
  // The scene's active button carrying the command, for a press as a finger gives it.
  ButtonCore* Find(const std::string& command, const eng::Object* under = nullptr) {
    // Goes through the whole world without stopping, so if several active buttons match, the last
    // one visited is returned; null means none did.
    ButtonCore* found = nullptr;
    world_.forEachComponent([&](eng::Component& c) {
      auto* b = dynamic_cast<ButtonCore*>(&c);
      if (!b || b->buttonID != command || !b->object()->activeInHierarchy()) return;
      // Accepts the object itself or its direct child only; a button nested deeper is not found.
      if (under && b->object() != under && b->object()->parent() != under) return;
      found = b;
    });
    return found;
  }
  void Press(const std::string& command, const eng::Object* under = nullptr) {
    ButtonCore* b = Find(command, under);
    ASSERT_NE(b, nullptr) << command;
    // The full order of a finger's press, so a button that reacts to any one of the three events
    // is reached.
    b->OnPointerDown();
    b->OnPointerUp();
    b->OnPointerClick();
  }
  UpgradeIdleBtn* Btn(int id) { return ui->upgradeBtns.at(static_cast<size_t>(id)).get(); }
  // The upgrade buttons answer to the same command, so the button's own object tells Find which
  // one is meant.
  void PressUpgrade(int id) { Press("upgradeIdle", Btn(id)->object()); }
  int32_t Cash() const { return pd::saveData().cashBoxCash; }

  SafeHouseLiveUI* ui = nullptr;
};

TEST_F(SafeHouseLiveTest, NewRecordShowsCapacityBoxAndCosts) {
  BootWith({});
  Open();
  EXPECT_TRUE(ui->object()->activeSelf());
  EXPECT_EQ(Btn(0)->valueTxt->text, "+0%");
  EXPECT_EQ(Btn(1)->valueTxt->text, "0/3");
  EXPECT_EQ(Btn(2)->valueTxt->text, "$50");
  for (int id = 0; id < 3; ++id) {
    EXPECT_EQ(Btn(id)->costTxt->text, "$100") << id;
    EXPECT_TRUE(Btn(id)->unavailable->activeSelf()) << "no money yet, button " << id;
  }
  EXPECT_EQ(ui->cashTxt->text, "$0");
  EXPECT_TRUE(ui->jobBar->activeSelf());
  EXPECT_FALSE(ui->collectBtn->activeSelf());
  EXPECT_EQ(pd::saveData().firstSafeHouse, 1);
  EXPECT_EQ(ReadSave().firstSafeHouse, 1);
  EXPECT_EQ(Events("design", "Rewarded:doubleSpeed:Suggested:0").size(), 1u);
}

TEST_F(SafeHouseLiveTest, TwoSalariesFillTheBoxOverFiveTicksAndItCaps) {
  BootWith({0, 1});  // 10 and 1 a tick, capacity 50
  Open();
  // 240.2 s holds four ticks of 10 + 1, so 44; the extra 0.05 s per tick keeps the check clear of
  // the tick's edge. A fifth tick would make 55, which the box cuts to 50.
  Seconds(60.05 * 4);
  EXPECT_EQ(Cash(), 44);
  EXPECT_EQ(ui->cashTxt->text, "$44");
  EXPECT_FLOAT_EQ(ui->cashFill->fillAmount, 44.0f / 50.0f);
  ASSERT_EQ(ui->main3D->runners.size(), 2u);
  EXPECT_TRUE(ui->main3D->runners[0]->SalaryHolder) << "each paid resident shows its salary";
  EXPECT_EQ(ui->main3D->runners[0]->salaryTxt->text, "$10");
  Seconds(60);
  EXPECT_EQ(Cash(), 50) << "capped at the capacity";
  EXPECT_TRUE(ui->collectBtn->activeSelf());
  EXPECT_FALSE(ui->jobBar->activeSelf());
  EXPECT_EQ(ui->cashBoxCollectTxt->text, "$50");
  // Two more ticks fall due here and add nothing to a full box.
  Seconds(120);
  EXPECT_EQ(Cash(), 50);

  Press("cashBox");
  EXPECT_EQ(pd::saveData().gold, 50);
  EXPECT_EQ(Cash(), 0);
  EXPECT_EQ(ReadSave().gold, 50) << "collecting saves";
  EXPECT_FALSE(ui->collectBtn->activeSelf());
}

TEST_F(SafeHouseLiveTest, CollectingAnEmptyBoxIsIgnored) {
  BootWith({}, 7);
  Open();
  const size_t pulses = haptics_->pulses.size();
  Press("cashBox");
  EXPECT_EQ(pd::saveData().gold, 7);
  EXPECT_EQ(haptics_->pulses.size(), pulses) << "no pulse for an ignored press";
}

TEST_F(SafeHouseLiveTest, UpgradeAtTheExactPriceAndOneBelow) {
  struct Case {
    int id;
    int64_t gold;
    bool bought;
  };
  for (const Case c : {Case{0, 100, true}, Case{0, 99, false}, Case{1, 100, true}, Case{1, 99, false},
                       Case{2, 100, true}, Case{2, 99, false}}) {
    SCOPED_TRACE(testing::Message() << "upgrade " << c.id << " with " << c.gold);
    SaveData& s = pd::saveData();
    // Boots on the first case only; ui is null until then. The reference s is taken before that
    // boot and used after it, so pd::saveData() has to keep handing out the same object.
    if (!ui) BootWith({});
    // Levels go back to 0 so that each case meets the first price of 100, and the money is set
    // before Open, because the button's state is checked straight after it.
    s.upgrade0 = s.upgrade1 = s.upgrade2 = 0;
    s.gold = c.gold;
    Open();
    EXPECT_EQ(Btn(c.id)->unavailable->activeSelf(), !c.bought);
    PressUpgrade(c.id);
    const int32_t level = c.id == 0 ? s.upgrade0 : c.id == 1 ? s.upgrade1 : s.upgrade2;
    EXPECT_EQ(level, c.bought ? 1 : 0);
    EXPECT_EQ(s.gold, c.bought ? 0 : c.gold);
    if (c.bought) {
      EXPECT_EQ(Btn(c.id)->costTxt->text, "$110") << "the next level costs 10 more";
      EXPECT_EQ(ReadSave().gold, 0);
    }
    if (c.bought && c.id == 2) {
      EXPECT_EQ(Btn(2)->valueTxt->text, "$60") << "a bigger box";
    }
    // Closed after each case, so the next Open draws the buttons from the reset record.
    Press("closeSafeHouse");
  }
}

TEST_F(SafeHouseLiveTest, ThirtyResidentsTwentyFiveShownAllPaid) {
  BootWith(std::vector<int32_t>(30, 0));  // 30 guards at 10 each
  // Each level adds 10 to the base of 50, so 50 + 100 * 10 = 1050. Without it the box would stop
  // at 50 and hide how many residents were paid.
  pd::saveData().upgrade2 = 100;            // a box of 1050
  Open();
  ASSERT_NE(ui->main3D.get(), nullptr);
  EXPECT_EQ(ui->main3D->runners.size(), 25u);
  EXPECT_EQ(Btn(1)->valueTxt->text, "30/3");
  Seconds(60.05);
  // 30 * 10 = 300 in one tick; paying only the 25 residents shown would give 250.
  EXPECT_EQ(Cash(), 300);
  Press("closeSafeHouse");
  EXPECT_EQ(ui->main3D.get(), nullptr) << "the room goes with the visit";
  EXPECT_FALSE(ui->object()->activeSelf());
}

TEST_F(SafeHouseLiveTest, DoubleSpeedCountsDownThreeHundredSecondsThenTicksSlowAgain) {
  BootWith({1});  // 1 a tick
  Open();
  Seconds(30);  // half-way to the first normal tick
  UpgradeIdleBtn* speed = Btn(3);
  ASSERT_TRUE(speed->rewardVideoIcon->activeSelf());
  PressUpgrade(3);
  EXPECT_TRUE(gv::doubleSpeedActive);
  EXPECT_EQ(speed->rewardTimerTxt->text, "05:00");
  EXPECT_TRUE(speed->rewardTimerTxt->object()->activeSelf());
  EXPECT_FALSE(speed->rewardVideoIcon->activeSelf());
  EXPECT_TRUE(ui->doubleSpeeder->activeSelf());
  EXPECT_EQ(ui->jobFill->color, Util::GetColor("FF47B2"));
  // Runs steps 1 to 299 and leaves the last second for after the loop, so both sides of the switch
  // back can be checked.
  for (int step = 1; step < 300; ++step) {
    Seconds(1);
    if (step == 1) {
      EXPECT_EQ(speed->rewardTimerTxt->text, "04:59");
    }
    if (step == 61) {
      EXPECT_EQ(speed->rewardTimerTxt->text, "03:59");
    }
  }
  EXPECT_EQ(speed->rewardTimerTxt->text, "00:01");
  // Ticks fall at 20, 40 ... 280 s after the press, which makes 14. The 30 s waited before it are
  // dropped: carried over as half a tick, they would put ticks at 10, 30 ... 290 s and give 15.
  EXPECT_EQ(Cash(), 14) << "a tick every 20 s: 299 s hold 14";
  EXPECT_TRUE(gv::doubleSpeedActive);
  Seconds(1);  // the 300th step
  EXPECT_FALSE(gv::doubleSpeedActive);
  EXPECT_TRUE(speed->rewardVideoIcon->activeSelf());
  EXPECT_FALSE(speed->rewardTimerTxt->object()->activeSelf());
  EXPECT_FALSE(ui->doubleSpeeder->activeSelf());
  EXPECT_EQ(ui->jobFill->color, Util::GetColor("FFAC00"));
  EXPECT_EQ(Cash(), 15);
  // 59.5 s is just short of a normal tick and the next second passes it, which shows that the slow
  // tick starts from zero when the double speed ends.
  Seconds(59.5);
  EXPECT_EQ(Cash(), 15) << "the next tick comes 60 s after the end";
  Seconds(1);
  EXPECT_EQ(Cash(), 16);
}

TEST_F(SafeHouseLiveTest, ARestartFillsTheBoxAndStartsTheTimersAfresh) {
  SaveData s;
  // Needed for the fill: the first boot of a record leaves its cash box alone.
  s.firstOpen = false;  // not the first start
  s.safeHousePeople = {"RunningMan", "RunningDog"};
  s.jobsTracker = {4, 5};  // 20 and 1
  s.upgrade2 = 5;          // a box of 100
  // Neither this unreadable time nor the clock set back may keep the box from being filled at the
  // start.
  s.savedTime = "not a time at all";
  WriteSave(s);
  // A clock set back by a day.
  const auto past = std::chrono::system_clock::now() - std::chrono::hours(24);
  // Set before Boot and frozen at one moment. The salaries below still come, so their timer runs
  // on frame time and not on this clock.
  Util::SetClock([past] { return past; }, [past] { return past; });
  Boot();
  EXPECT_EQ(Cash(), 100) << "filled at the start";
  EXPECT_FALSE(gv::doubleSpeedActive);
  EXPECT_EQ(core_->timers->secondsDoubleSpeed, 0);
  // Goes through core_ because ui is filled only by BootWith, which this test does not use.
  core_->safeHouseLive->Open();
  ASSERT_EQ(core_->safeHouseLive->main3D->runners.size(), 2u);
  EXPECT_TRUE(core_->safeHouseLive->collectBtn->activeSelf());
  // Emptied by hand, since a full box would hide the next tick. No time has been advanced since
  // the boot, so 59.9 s is just before the first tick and 60.1 s just after it, worth 20 + 1.
  pd::saveData().cashBoxCash = 0;
  Seconds(59.9);
  EXPECT_EQ(Cash(), 0);
  Seconds(0.2);
  EXPECT_EQ(Cash(), 21) << "the first tick 60 s after loading";
}

}  // namespace
}  // namespace sr
