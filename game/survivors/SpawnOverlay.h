#pragma once
// The UI layer that shoots bursts of small icons from one point of the screen to another
// (Core.spawn); the question screen sends them to its morale bars.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/survivors/SpawnSender.h"

namespace sr {

class SpawnOverlay : public eng::ComponentT<SpawnOverlay> {
 public:
  static constexpr const char* kTypeName = "SpawnOverlay";
  static constexpr float kSpacing = 0.05f;  // between two icons of a burst

  eng::Ref<SpawnSender> moralSender;  // the hidden icon template

  // _spawn and _dest are in the overlay's local coordinates.
  void SpawnSenders(SpawnSender* _sender, int _amt, const eng::vec3& _spawn, const eng::vec3& _dest,
                    int _mod = 0);

  void describe(eng::Describer& d) override { d.field("moralSender", moralSender); }
};

}  // namespace sr
