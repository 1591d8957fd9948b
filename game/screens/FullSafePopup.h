#pragma once
// The offer of five more places when a newcomer finds the safe house full.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace sr {

class FullSafePopup : public eng::ComponentT<FullSafePopup> {
 public:
  static constexpr const char* kTypeName = "FullSafePopup";
  static constexpr int kExtraPlaces = 5;

  eng::Ref<eng::Object> pulser;       // accept, "fullSafeYes"
  eng::Ref<eng::Object> noThanksBtn;  // "fullSafeNo"

  void Open();
  void GiveReward();
  void NoReward();
  void ShowNoThanks();
  void Close();
  void Pulse();
  void KillPulse();

  void describe(eng::Describer& d) override;
};

}  // namespace sr
