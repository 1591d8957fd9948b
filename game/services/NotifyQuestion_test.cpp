// The cash-box reminder across starts of the game.
#include "game/services/NotifyQuestion.h"
#include "game/services/TutorialManager.h"
#include "game/core/Core.h"

#include <gtest/gtest.h>

#include "game/core/DataManager.h"
#include "tests/CoreTestSupport.h"

namespace sr {
namespace {

using namespace std::chrono_literals;

// Runs the game more than once on the same data directory, so a later run finds the notifications
// an earlier one saved. The clock, run state and save record are global, so TearDown resets them
// for the next test.
class ReminderTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Util::ResetClock();
    resetRunState();
    pd::saveData() = SaveData{};
  }
  // One run of the game from boot to its first frame, at local time `now`.
  void StartGameAt(DateTime now) {
    // The first clock runs two hours behind the local one, so a reminder dated from the wrong
    // clock would be due two hours early and fail the checks.
    Util::SetClock([now] { return now - 2h; }, [now] { return now; });
    eng::World world;
    LaunchOptions opts;
    opts.dataDir = dir_.str();
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(bootGame(world, opts));
    world.frame(1 / 60.0f);
    world.clear();
  }
  std::vector<plat::Notification> PendingOnDisk() const {
    // Builds a new reader from the file on each call, so the checks see what was saved and not
    // what a finished run held in memory.
    return plat::FileNotifications(dir_.file(plat::kNotificationsFile)).pending();
  }
  test::TempDataDir dir_;
  test::LogCapture log_;
  const DateTime t0_ = DateTime{} + 1'766'484'930s;
};

TEST_F(ReminderTest, TwoStartsWithinAnHourLeaveOneReminderDueAfterTheSecond) {
  StartGameAt(t0_);
  ASSERT_EQ(PendingOnDisk().size(), 1u);
  EXPECT_EQ(PendingOnDisk()[0].fireTime, t0_ + 18h);
  StartGameAt(t0_ + 40min);
  const auto pending = PendingOnDisk();
  ASSERT_EQ(pending.size(), 1u);
  // The first start's reminder, due at t0_ + 18h, is gone; the one left is due at t0_ + 18h 40min.
  EXPECT_EQ(pending[0], NotifyQuestion::Reminder(t0_ + 40min));
  EXPECT_EQ(pending[0].title, "Cash Box full!");
  EXPECT_EQ(pending[0].text, "Come on and get your cash, it's ready! :D");
  EXPECT_EQ(pending[0].largeIcon, "icon_0");
  EXPECT_EQ(pending[0].channel, "brackmoorChannel");
  const auto channels = plat::FileNotifications(dir_.file(plat::kNotificationsFile)).channels();
  ASSERT_EQ(channels.size(), 1u);
  EXPECT_EQ(channels[0], NotifyQuestion::Channel());
  EXPECT_EQ(channels[0].name, "Brackmoor");
  EXPECT_EQ(channels[0].description, "Generic notifications");
  EXPECT_EQ(channels[0].importance, plat::Importance::High);
}

TEST_F(ReminderTest, AReminderDueWhileTheGameWasClosedIsDeliveredAtTheNextStart) {
  StartGameAt(t0_);
  StartGameAt(t0_ + 20h);
  EXPECT_EQ(log_.count("notification [brackmoorChannel] Cash Box full!: Come on and get your cash, it's ready! :D"), 1u);
  ASSERT_EQ(PendingOnDisk().size(), 1u);
  // The first reminder fell due at 18h, two hours before the second start, which delivered it and
  // scheduled a new one for 20h + 18h = 38h.
  EXPECT_EQ(PendingOnDisk()[0].fireTime, t0_ + 38h);
}

TEST_F(ReminderTest, AReminderComingDueWhileTheGameRunsIsDelivered) {
  DateTime now = t0_;
  // The lambdas capture `now` by reference, so advancing it below moves the clock of the running
  // game.
  Util::SetClock([&] { return now; }, [&] { return now; });
  eng::World world;
  LaunchOptions opts;
  opts.dataDir = dir_.str();
  ASSERT_TRUE(bootGame(world, opts));
  world.frame(1 / 60.0f);
  gv::core->tutorialManager->CloseTutorial();  // the first shot ends the first level's slow motion
  now += 18h;  // the player left the game open
  // 31 * 60 frames of 1/60 s make 31 seconds, just past ReminderDelivery's 30-second period. At
  // the hint's time scale of 0.2 they would count as only 6.2 seconds.
  for (int i = 0; i < 31 * 60; ++i) world.frame(1 / 60.0f);
  EXPECT_EQ(log_.count("notification [brackmoorChannel] Cash Box full!: Come on and get your cash, it's ready! :D"), 1u);
  EXPECT_TRUE(plat::services().notifications->pending().empty());
  world.clear();
}

}  // namespace
}  // namespace sr
