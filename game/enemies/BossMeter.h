#pragma once
// The boss's health bar on the HUD: it slides in full and empties one hit at a time.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Image;
}

namespace sr {

class BossMeter : public eng::ComponentT<BossMeter> {
 public:
  static constexpr const char* kTypeName = "BossMeter";
  static constexpr float kShownY = 0.0493f, kStartY = 0.198f;

  eng::Ref<eng::Image> fill;

  void Intro();
  void UpdateBoss(float _perc);

  void describe(eng::Describer& d) override;
};

}  // namespace sr
