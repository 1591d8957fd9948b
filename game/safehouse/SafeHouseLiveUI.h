#pragma once
// The live safe house, opened from the city screen: the residents in their room, the cash box
// filling from their salaries with its meter, the job bar running towards the next salary tick,
// and four buttons: three upgrades bought with money and the rewarded double speed.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Tracked.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "game/core/TimerManager.h"

namespace sr {

class SafeHouseLive;
class UpgradeIdleBtn;

class SafeHouseLiveUI : public eng::ComponentT<SafeHouseLiveUI>, public SalaryScreen {
 public:
  static constexpr const char* kTypeName = "SafeHouseLiveUI";
  // The room and the camera pose it is seen from.
  static constexpr eng::vec3 kRoomPos{-0.6f, -4.6f, 11.0f};
  static constexpr eng::vec3 kCamPos{-2.3f, -7.9f, 5.1f};
  static constexpr eng::vec3 kCamRot{0.0f, 90.00001f, 26.343f};
  static constexpr const char* kDoubleFillHex = "FF47B2";
  static constexpr const char* kFillHex = "FFAC00";

  eng::Ref<SafeHouseLive> main3D;
  std::vector<eng::Ref<UpgradeIdleBtn>> upgradeBtns;
  eng::Ref<eng::Text> cashTxt, cashBoxCollectTxt;
  eng::Ref<eng::Image> cashFill;
  eng::Ref<eng::Object> collectBtn;
  eng::Ref<eng::Object> cashBox;
  eng::Ref<eng::ParticleSystem> collectBtnExplode;
  eng::Ref<eng::Object> jobBar;
  eng::Ref<eng::Image> jobFill;
  eng::Ref<eng::Object> doubleSpeeder;
  eng::vec3 savedCamPos{0}, savedCamRot{0};

  void Open();
  void Close();
  void PrepareScene();
  void BuildCharacters();
  void RefreshButtons();
  void UpdateCashMeter();
  void PurchaseUpgrade(int _id);
  void CollectCash();
  void GiveReward();
  void EndReward();
  void Pulse();
  void KillPulse();

  // What the salary timers drive.
  void AnimateJobBar(float spd) override;
  void PaySalary() override;
  void RefreshTimer(int32_t secondsPassed) override;
  void ShowDoubleSpeeder(bool on) override;
  void SetJobFillColor(const eng::vec4& color) override;

  void describe(eng::Describer& d) override;
};

}  // namespace sr
