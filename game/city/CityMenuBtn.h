#pragma once
// One menu button of the city screen and its badges: locked, new, and (on the safe house) the
// cash box's earnings.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace sr {

class CityMenuBtn : public eng::ComponentT<CityMenuBtn> {
 public:
  static constexpr const char* kTypeName = "CityMenuBtn";
  static constexpr float kEarningsRest = 0.25f;
  static constexpr float kEarningsPeak = 0.28f;

  eng::Ref<eng::Object> locked;
  eng::Ref<eng::Object> newObj;
  eng::Ref<eng::Object> earnings;

  void ToggleLocked(bool _locked);
  bool IsLocked() const { return locked && locked->activeSelf(); }
  void Pulse();
  void KillPulse();

  void describe(eng::Describer& d) override;
};

}  // namespace sr
