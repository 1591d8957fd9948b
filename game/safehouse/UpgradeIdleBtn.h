#pragma once
// One button of the live safe house: the three upgrades bought with money (0 salary speed,
// 1 capacity, 2 cash-box size) and the rewarded double speed (3) with its countdown.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Tracked.h"
#include "engine/ui/Graphic.h"

namespace sr {

class UpgradeIdleBtn : public eng::ComponentT<UpgradeIdleBtn> {
 public:
  static constexpr const char* kTypeName = "UpgradeIdleBtn";
  static constexpr int kSpeed = 0, kCapacity = 1, kCashBox = 2, kDoubleSpeed = 3;

  int32_t _id = 0;
  // Shown while the player cannot afford the next level; the router ignores the press then.
  eng::Ref<eng::Object> unavailable;
  eng::Ref<eng::Text> valueTxt, costTxt;
  // Double speed only: the video icon while it can be started, the countdown while it runs.
  eng::Ref<eng::Object> rewardVideoIcon;
  eng::Ref<eng::Text> rewardTimerTxt;

  void SetDetails();
  void Tapped();
  void RefreshTimer(int32_t secondsLeft);

  void describe(eng::Describer& d) override {
    d.field("_id", _id);
    d.field("unavailable", unavailable);
    d.field("valueTxt", valueTxt);
    d.field("costTxt", costTxt);
    d.field("rewardVideoIcon", rewardVideoIcon);
    d.field("rewardTimerTxt", rewardTimerTxt);
    d.op("SetDetails", &UpgradeIdleBtn::SetDetails);
    d.op("Tapped", &UpgradeIdleBtn::Tapped);
  }
};

}  // namespace sr
