#pragma once
// One crate's button on the storage screen: the pressable area, the rewarded-action marker and
// the money label shown once it is opened.
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/safehouse/StorageItem.h"

namespace sr {

class ChestBtn : public eng::ComponentT<ChestBtn> {
 public:
  static constexpr const char* kTypeName = "ChestBtn";
  // Money by prize id; the best crate pays kBestValue instead.
  static constexpr std::array<int32_t, 6> kPrizeValues{25, 50, 75, 100, 150, 125};
  static constexpr int32_t kBestValue = 500;

  eng::Ref<eng::Object> chestHit;
  eng::Ref<eng::Object> rewardIcon;
  int32_t myID = 0;
  int32_t rawID = 0;
  eng::Ref<StorageItem> chestObj;
  eng::Ref<eng::Text> rewardTxt;
  int32_t rewardValue = 0;
  bool opened = false;
  bool isBest = false;

  void SetDetails(int _id, int _best, int _rawID);
  void ResetMe();
  void SetReward();
  void SetOpened();

  void describe(eng::Describer& d) override;

 private:
  void SetCommand(const char* command);
};

}  // namespace sr
