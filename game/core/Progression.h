#pragma once
// What the number of levels completed (the save record's hiddenLevelID) unlocks.
#include <cstdint>

namespace sr {

struct Progression {
  // The very first level: a short street, straight down the middle, reinforcements held back.
  static constexpr int32_t kFirstLevel = 0;
  // From the second level: the grenade charges with kills, and its tutorial may show.
  static constexpr int32_t kGrenadeFrom = 1;
  // A zombie at the vehicle can catch the survivor.
  static constexpr int32_t kCatchFrom = 2;
  // The rating question comes after this many levels, the survey after more than kSurveyAfter.
  static constexpr int32_t kRateQuestionAt = 3;
  static constexpr int32_t kSurveyAfter = 9;
  // A level may send a walking bomb.
  static constexpr int32_t kBomberFrom = 16;
  // Zombies and the walking bomb end the level by themselves once they reach the vehicle.
  static constexpr int32_t kDeadlyFrom = 100;
};

}  // namespace sr
