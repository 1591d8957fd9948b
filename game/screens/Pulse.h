#pragma once
// The game's standard button pulse: scale 1 at once, a 0.1 s swell to 1.1 as two round trips,
// and the owner's "Pulse" again after 1.5 s. KillPulse cancels both and settles the scale.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace sr {

void StandardPulse(eng::Component& owner, eng::Object* button, float base = 1.0f, float peak = 1.1f,
                   float leg = 0.1f, float again = 1.5f);
void StandardKillPulse(eng::Component& owner, eng::Object* button, float base = 1.0f);

}  // namespace sr
