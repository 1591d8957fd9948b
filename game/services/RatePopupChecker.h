#pragma once
// Marks the rating popup (Core.ratePopup); it is shown and hidden through its scene object.
#include "engine/core/Component.h"

namespace sr {

class RatePopupChecker : public eng::ComponentT<RatePopupChecker> {
 public:
  static constexpr const char* kTypeName = "RatePopupChecker";
  void describe(eng::Describer&) override {}
};

}  // namespace sr
