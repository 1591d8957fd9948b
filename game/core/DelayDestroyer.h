#pragma once
// Removes its own scene object after a delay (effects of zombies, the boss and grenades).
#include "engine/core/Component.h"

namespace sr {

class DelayDestroyer : public eng::ComponentT<DelayDestroyer> {
 public:
  static constexpr const char* kTypeName = "DelayDestroyer";

  // A zero delay still waits for the next timed-call run.
  void DestroyMe(float spd = 0);
  void FinishDestroy();

  void describe(eng::Describer& d) override { d.op("FinishDestroy", &DelayDestroyer::FinishDestroy); }
};

}  // namespace sr
