#pragma once
// The standard button pulse: the pulser at its rest scale at once, a 0.1 s ping-pong of two
// round trips to the peak, and a timed call of the owner's "Pulse" again after 1.5 s. Screens
// call these from their own Pulse() and KillPulse().
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace sr {

inline constexpr float kPulseRepeat = 1.5f;
inline constexpr float kPulseLeg = 0.1f;

void StandardPulse(eng::Component& owner, eng::Object* pulser, float rest = 1.0f, float peak = 1.1f);
// Cancels the timed call and the pulser's tweens and puts it back at its rest scale.
void KillStandardPulse(eng::Component& owner, eng::Object* pulser, float rest = 1.0f);

}  // namespace sr
