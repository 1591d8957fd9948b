/*
 * Compares neighbouring pulse kinds, so the values can be retuned as long as strength and length
 * keep rising.
 */
#include "platform/sdl/Haptics.h"

#include <gtest/gtest.h>

namespace sr::platform {
namespace {

TEST(Haptics, PulsesRiseInStrengthAndLengthAndNeedADevice) {
  const HapticPulse order[] = {HapticPulse::Selection, HapticPulse::Light, HapticPulse::Medium, HapticPulse::Heavy};
  for (int i = 1; i < 4; ++i) {
    const Rumble a = rumbleFor(order[i - 1]), b = rumbleFor(order[i]);
    // Strength is both motors together: from Selection to Light it goes from 9000 to 22000.
    EXPECT_GT(static_cast<int>(b.low) + b.high, static_cast<int>(a.low) + a.high);
    EXPECT_GT(b.ms, a.ms);
  }
  EXPECT_LE(rumbleFor(HapticPulse::Heavy).ms, 150u) << "a pulse, not a buzz";
  Haptics none;
  EXPECT_FALSE(none.pulse(HapticPulse::Heavy));
}

}  // namespace
}  // namespace sr::platform
