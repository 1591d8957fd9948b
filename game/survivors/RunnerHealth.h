#pragma once
// The small health bar over the running survivor, hidden until the first lost point. Also the
// marker of the level's standing figure.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace sr {

class RunnerHealth : public eng::ComponentT<RunnerHealth> {
 public:
  static constexpr const char* kTypeName = "RunnerHealth";

  eng::Ref<eng::Image> healthBar;
  eng::Ref<eng::Object> container;

  void SetHealth();

  void describe(eng::Describer& d) override {
    d.field("healthBar", healthBar);
    d.field("container", container);
    d.op("SetHealth", &RunnerHealth::SetHealth);
  }
};

// Marks a figure of the level that the level hides at its start.
class StandingMan : public eng::ComponentT<StandingMan> {
 public:
  static constexpr const char* kTypeName = "StandingMan";
};

}  // namespace sr
