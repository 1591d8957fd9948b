// Haptic pulses: the selection pulse of button presses and the 0.1 s lockout.
#include <gtest/gtest.h>

#include "game/services/TutorialManager.h"
#include "tests/CoreTestSupport.h"

namespace sr {
namespace {

using test::SceneFixture;

class VibrateTest : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    Boot();
    // A fresh record starts the first level in slow motion until the first shot; these
    // cases count time at the normal speed.
    core_->tutorialManager->CloseTutorial();
    haptics_->pulses.clear();
  }
};

TEST_F(VibrateTest, PulsesInsideTheLockoutAreDroppedNotDelayed) {
  struct Case {
    int gapFrames;  // frames of 1/60 s between the two requests
    size_t pulses;
  };
  // 3 frames = 0.05 s, 6 frames = 0.1 s (the unlock is due exactly then), 9 frames = 0.15 s.
  for (const Case c : {Case{0, 1}, Case{3, 1}, Case{5, 1}, Case{6, 2}, Case{9, 2}}) {
    haptics_->pulses.clear();
    Util::Vibrate(HapticType::Selection);
    Frames(c.gapFrames);
    Util::Vibrate(HapticType::HeavyImpact);
    EXPECT_EQ(haptics_->pulses.size(), c.pulses) << "gap of " << c.gapFrames << " frames";
    // A dropped request never comes out later.
    Frames(30);
    EXPECT_EQ(haptics_->pulses.size(), c.pulses) << "gap of " << c.gapFrames << " frames";
  }
}

TEST_F(VibrateTest, EachPulseRestartsTheLockout) {
  Util::Vibrate(HapticType::Selection);
  EXPECT_TRUE(Util::vibrationIsLocked);
  Frames(6);
  EXPECT_FALSE(Util::vibrationIsLocked);
  Util::Vibrate(HapticType::LightImpact);
  Frames(3);
  EXPECT_TRUE(Util::vibrationIsLocked) << "the lock runs from the latest pulse";
  EXPECT_EQ(haptics_->pulses,
            (std::vector<plat::HapticType>{HapticType::Selection, HapticType::LightImpact}));
}

TEST_F(VibrateTest, HapticsOffGivesNoPulseAndNoLock) {
  pd::saveData().haptics = false;
  Util::Vibrate(HapticType::Selection);
  EXPECT_TRUE(haptics_->pulses.empty());
  EXPECT_FALSE(Util::vibrationIsLocked);
  pd::saveData().haptics = true;
  Util::Vibrate(HapticType::Selection);
  EXPECT_EQ(haptics_->pulses.size(), 1u);
}

TEST_F(VibrateTest, LockoutRunsInGameTime) {
  world_.setTimeScale(0.2f);  // the home screen's slow motion: 0.1 s of game time is 0.5 s real
  Util::Vibrate(HapticType::Selection);
  Frames(12);  // 0.2 s real, 0.04 s game
  Util::Vibrate(HapticType::Selection);
  EXPECT_EQ(haptics_->pulses.size(), 1u);
  Frames(20);  // 0.1 s of game time in all
  Util::Vibrate(HapticType::Selection);
  EXPECT_EQ(haptics_->pulses.size(), 2u);
}

}  // namespace
}  // namespace sr
