#pragma once
// A one-time notice on the city screen that elite zombies (with a crown, worth more gold) now
// walk the streets.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace sr {

class ElitePopup : public eng::ComponentT<ElitePopup> {
 public:
  static constexpr const char* kTypeName = "ElitePopup";

  eng::Ref<eng::Object> pulser;
  eng::Ref<eng::Object> container;

  void Open();
  void ShowOk();
  void Close();
  void Pulse();
  void KillPulse();

  void describe(eng::Describer& d) override;
};

}  // namespace sr
