#pragma once
// The live safe house's 3D room, made for each visit: the residents (the first 25) walking
// about with their own looks, each showing its salary as it is paid.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Tracked.h"
#include "game/survivors/RunningMan.h"

namespace sr {


class SafeHouseLive : public eng::ComponentT<SafeHouseLive> {
 public:
  static constexpr const char* kTypeName = "SafeHouseLive";
  static constexpr int kMaxShown = 25;
  // The walking area, in the residents' parent space.
  static constexpr float kMinX = -24.25f, kMaxX = -16.6f, kFloorY = 5.0f, kMinZ = -9.22f, kMaxZ = -2.72f;
  static constexpr float kResidentScale = 4.0f, kDogScale = 2.5f;

  std::vector<eng::Ref<RunningMan>> runners;
  // Template resident whose parent and pose the copies take.
  eng::Ref<eng::Object> runnerRef;

  void BuildCharacters();
  void SetRandomLocation();
  void FireSalary();

  void describe(eng::Describer& d) override {
    d.field("runners", runners);
    d.field("runnerRef", runnerRef);
    d.op("BuildCharacters", &SafeHouseLive::BuildCharacters);
    d.op("SetRandomLocation", &SafeHouseLive::SetRandomLocation);
    d.op("FireSalary", &SafeHouseLive::FireSalary);
  }
};

}  // namespace sr
