/*
 * Restarts a scale pulse on an object and schedules the owner's next one, cancelling the pending
 * call first so that calls do not pile up; a null pulser still leaves the timer running.
 */
#include "game/core/Pulse.h"

#include "engine/tween/Tweens.h"

namespace sr {

void StandardPulse(eng::Component& owner, eng::Object* pulser, float rest, float peak) {
  owner.cancelInvoke("Pulse");
  if (pulser) {
    eng::Tweens& tw = eng::tweens(pulser->world());
    tw.cancel(*pulser);
    pulser->setLocalScale(rest);
    tw.scale(*pulser, peak, kPulseLeg).pingPong(2);
  }
  owner.invoke("Pulse", kPulseRepeat);
}

void KillStandardPulse(eng::Component& owner, eng::Object* pulser, float rest) {
  owner.cancelInvoke("Pulse");
  if (pulser) {
    eng::tweens(pulser->world()).cancel(*pulser);
    pulser->setLocalScale(rest);
  }
}

}  // namespace sr
