// The salary tick, the double speed and the cash box's cap.
#include "game/core/TimerManager.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/core/DataManager.h"
#include "game/core/gv.h"

namespace sr {
namespace {

// The live safe-house screen as the timers see it.
class FakeScreen : public eng::ComponentT<FakeScreen>, public SalaryScreen {
 public:
  static constexpr const char* kTypeName = "FakeScreen";
  void AnimateJobBar(float period) override { bars.push_back(period); }
  void PaySalary() override { ++paid; }
  void RefreshTimer(int32_t s) override {
    shown.push_back(s);
    // As the screen does: at 0 the reward ends.
    if (s == 0 && timers) timers->EndDouble();
  }
  void ShowDoubleSpeeder(bool on) override { badge = on; }
  void SetJobFillColor(const eng::vec4& c) override { fill = c; }

  TimerManager* timers = nullptr;
  std::vector<float> bars;
  std::vector<int32_t> shown;
  int paid = 0;
  bool badge = false;
  eng::vec4 fill{0};
};

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gv::RestoreDefaults();
    pd::saveData() = SaveData{};
    timers_ = world_.create("Timers")->add<TimerManager>();
    eng::Object* ui = world_.create("SafeHouseLiveUI");
    screen_ = ui->add<FakeScreen>();
    screen_->timers = timers_;
    timers_->screen = screen_;
    ui->setActive(false);  // the safe house is not shown
  }
  void TearDown() override {
    gv::RestoreDefaults();
    pd::saveData() = SaveData{};
  }
  // Runs frames until game time reaches t (seconds since the start of the test).
  void RunTo(double t) {
    while (world_.time() < t - 1e-6) world_.frame(1 / 60.0f);
  }
  // The times of the salary ticks seen by watching the cash box grow by one each tick.
  std::vector<int> TickSeconds(double until) {
    std::vector<int> out;
    int32_t last = pd::saveData().cashBoxCash;
    while (world_.time() < until - 1e-6) {
      world_.frame(1 / 60.0f);
      if (pd::saveData().cashBoxCash != last) {
        out.push_back(static_cast<int>(world_.time() + 0.5));
        last = pd::saveData().cashBoxCash;
      }
    }
    return out;
  }

  eng::World world_;
  TimerManager* timers_ = nullptr;
  FakeScreen* screen_ = nullptr;
};

TEST_F(TimerTest, EveryResidentPaysOncePerMinute) {
  pd::saveData().jobsTracker = {0, 1, 2};  // 10 + 1 + 15
  pd::saveData().upgrade2 = 10;            // room for 150
  timers_->Begin();
  EXPECT_EQ(screen_->bars, std::vector<float>{60});
  RunTo(59.9);
  EXPECT_EQ(pd::saveData().cashBoxCash, 0);
  RunTo(60.05);
  EXPECT_EQ(pd::saveData().cashBoxCash, 26);
  RunTo(180.05);
  EXPECT_EQ(pd::saveData().cashBoxCash, 78);
  EXPECT_EQ(screen_->paid, 0) << "the screen is told only while it is shown";
  screen_->object()->setActive(true);
  RunTo(240.05);
  EXPECT_EQ(screen_->paid, 1);
}

TEST_F(TimerTest, WithNoResidentATickChangesNothingButSchedulesTheNext) {
  pd::saveData().cashBoxCash = 7;
  timers_->Begin();
  RunTo(60.05);
  EXPECT_EQ(pd::saveData().cashBoxCash, 7);
  EXPECT_TRUE(timers_->isInvoking("LoopMoneyGet"));
  // The next one follows: a resident who arrives now is paid at 120 s.
  pd::saveData().jobsTracker = {1};
  RunTo(120.05);
  EXPECT_EQ(pd::saveData().cashBoxCash, 8);
}

TEST_F(TimerTest, TheBoxNeverHoldsMoreThanItsCapacity) {
  struct Case {
    int32_t upgrade2, before;
    std::vector<int32_t> jobs;
    int32_t after;
  };
  const Case cases[] = {
      {0, 45, {0}, 50},        // capacity 50: 45 + 10 stops at 50
      {0, 39, {0}, 49},        // below the cap: paid in full
      {0, 50, {1}, 50},        // full stays full
      {0, 60, {}, 60},         // no resident: even an over-full box is left alone
      {0, 60, {1}, 50},        // a resident's pay caps an over-full box
      {2, 65, {4, 1}, 70},     // capacity 70: 65 + 20 capped, then + 1 capped again
  };
  for (const Case& c : cases) {
    pd::saveData().upgrade2 = c.upgrade2;
    pd::saveData().cashBoxCash = c.before;
    pd::saveData().jobsTracker = c.jobs;
    timers_->LoopMoneyGet();
    EXPECT_EQ(pd::saveData().cashBoxCash, c.after) << "from " << c.before;
    timers_->cancelInvoke("LoopMoneyGet");
  }
}

TEST_F(TimerTest, DoubleSpeedTicksEveryTwentySecondsAndCountsDownFromThreeHundred) {
  pd::saveData().jobsTracker = {1};
  pd::saveData().upgrade2 = 100;
  timers_->Begin();
  RunTo(30);
  timers_->StartDoubleTime();
  EXPECT_TRUE(gv::doubleSpeedActive);
  EXPECT_EQ(timers_->secondsDoubleSpeed, 300);
  EXPECT_EQ(screen_->shown, std::vector<int32_t>{300});
  EXPECT_EQ(screen_->bars, (std::vector<float>{60, 20}));
  EXPECT_TRUE(screen_->badge);
  EXPECT_EQ(screen_->fill, eng::vec4(1.0f, 71 / 255.0f, 178 / 255.0f, 1.0f));

  // The pending 60 s tick is replaced: ticks at 50, 70, … while the countdown runs.
  const std::vector<int> ticks = TickSeconds(400);
  ASSERT_GE(ticks.size(), 15u);
  for (size_t i = 0; i < 15; ++i) EXPECT_EQ(ticks[i], 50 + 20 * static_cast<int>(i));
  // 300 steps of one second: the reward ends at 330 s, the next tick comes 60 s later.
  EXPECT_FALSE(gv::doubleSpeedActive);
  EXPECT_FALSE(screen_->badge);
  EXPECT_EQ(screen_->shown.size(), 301u);
  EXPECT_EQ(screen_->shown.back(), 0);
  EXPECT_EQ(ticks.back(), 390);
  EXPECT_EQ(screen_->bars.back(), 60.0f);
  EXPECT_FALSE(timers_->isInvoking("LoopDoubleSpeed")) << "the countdown stops at 0";
}

TEST_F(TimerTest, AfterTheDoubleSpeedEndsTheNextTickIsAMinuteLater) {
  pd::saveData().jobsTracker = {1};
  pd::saveData().upgrade2 = 100;
  timers_->Begin();
  timers_->StartDoubleTime();
  RunTo(25);  // one fast tick at 20 s
  EXPECT_EQ(pd::saveData().cashBoxCash, 1);
  timers_->EndDouble();
  EXPECT_EQ(TickSeconds(150), (std::vector<int>{85, 145}));
}

TEST_F(TimerTest, StartingAgainRestartsTheCountdown) {
  timers_->Begin();
  timers_->StartDoubleTime();
  RunTo(100.05);
  EXPECT_EQ(timers_->secondsDoubleSpeed, 200);
  timers_->StartDoubleTime();
  EXPECT_EQ(timers_->secondsDoubleSpeed, 300);
  RunTo(101.05);
  EXPECT_EQ(timers_->secondsDoubleSpeed, 299) << "one countdown, not two";
}

TEST_F(TimerTest, TimersRunInGameTime) {
  pd::saveData().jobsTracker = {1};
  timers_->Begin();
  world_.setTimeScale(0.2f);
  for (int i = 0; i < 60 * 60; ++i) world_.frame(1 / 60.0f);  // a real minute
  EXPECT_EQ(pd::saveData().cashBoxCash, 0);
  for (int i = 0; i < 4 * 60 * 60 + 30; ++i) world_.frame(1 / 60.0f);
  EXPECT_EQ(pd::saveData().cashBoxCash, 1);
}

}  // namespace
}  // namespace sr
