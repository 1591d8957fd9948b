#pragma once
// Level tuning by the number of levels completed (hiddenLevelID): the first fifteen levels are
// fixed, later ones drawn at random. The record is cached until the home screen opens, so a
// retry replays the same kind and counts, random draws included.
#include <cstdint>
#include <memory>

#include "game/level/LevelDetail.h"

namespace sr {

class LevelDetails {
 public:
  inline static std::shared_ptr<LevelDetail> cachedDetail;
  inline static int32_t savedLevel = 0;  // 1: cachedDetail is returned as is; Home.Open clears it

  // Shared ownership: a level that still holds its record keeps it valid after a new one is made.
  static std::shared_ptr<LevelDetail> GetLevelDetails();

  // Fixed levels 0..14, later ones at random through the engine's random source.
  static constexpr int32_t kFixedLevels = 15;
};

}  // namespace sr
