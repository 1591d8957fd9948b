#pragma once
// The storage room at a street's end: six crates of supplies, one of them the best prize. The
// first crate is free, every further one a rewarded action; after the first the player may
// leave, and with all six open the screen closes by itself.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/safehouse/ChestBtn.h"
#include "game/safehouse/Storage3D.h"

namespace sr {

class StorageUI : public eng::ComponentT<StorageUI> {
 public:
  static constexpr const char* kTypeName = "StorageUI";
  static constexpr int32_t kCrates = 6;
  static constexpr float kTitleRest = 0.007500003f;
  static constexpr float kTitlePeak = 0.008200003f;

  std::vector<eng::Ref<ChestBtn>> chestBtn;
  eng::Ref<eng::Object> chestBtnHolder;
  eng::Ref<eng::Object> storageBest;
  eng::Ref<eng::Object> noThanksBtn;
  eng::Ref<eng::Text> chooseTxt;
  eng::Ref<Storage3D> storage3D;
  eng::Ref<eng::Image> cover;
  int32_t chestOpenCount = 0;
  int32_t savedChestID = 0;

  void Open();
  void PrepareScene();
  void MakeChestList();
  void ResetChests();
  void SetupChests();
  void SelectedChest(int _id);
  void GiveReward();
  void DelayedNoThanks();
  void NoThanksSelected();
  void ContinueClose();
  void Close();
  void EndAnim();
  void Pulse();
  void KillPulse();

  void describe(eng::Describer& d) override;
};

}  // namespace sr
