#pragma once
// The city's street progress bar on the city screen: one square per street, the boss streets
// marked in the scene.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "game/screens/LevelComplete.h"

namespace sr {

class ProgressBarCity : public eng::ComponentT<ProgressBarCity> {
 public:
  static constexpr const char* kTypeName = "ProgressBarCity";

  std::vector<eng::Ref<ProgressSquare>> progressSquares;
  int32_t bossStreetActive = 0;
  int32_t bossStreetActivePrev = 0;

  // Colours the squares for the save record's current street and works out the boss flags.
  void SetBar();
  int32_t GetBossStreet() const { return bossStreetActive; }
  int32_t GetBossPrevStreet() const { return bossStreetActivePrev; }
  // The number of streets in a city.
  int32_t StreetCount() const { return static_cast<int32_t>(progressSquares.size()); }

  void describe(eng::Describer& d) override;
};

}  // namespace sr
