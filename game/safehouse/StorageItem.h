#pragma once
// One supply crate in the storage room and the prize models hidden in it (one per prize id).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"

namespace sr {

class StorageItem : public eng::ComponentT<StorageItem> {
 public:
  static constexpr const char* kTypeName = "StorageItem";
  // Degrees the revealed prize turns per physics step.
  static constexpr float kSpinPerStep = 2.0f;

  eng::Ref<eng::Object> crate;
  eng::Ref<eng::Object> chestRewardObj;
  std::vector<eng::Ref<eng::Object>> rewardItems;
  eng::Ref<eng::ParticleSystem> particleNormal;
  eng::Ref<eng::ParticleSystem> particleBest;

  void ResetMe();
  void GiveItem(bool isBest, int _id);
  void MakeRewardItems();
  void fixedUpdate(float dt) override;

  void describe(eng::Describer& d) override;
};

}  // namespace sr
