/*
 * Keeps a button pulsing by having the owner invoke its own "Pulse" after each round, until the
 * kill function cancels that timer.
 */
#include "game/screens/Pulse.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace sr {

void StandardPulse(eng::Component& owner, eng::Object* button, float base, float peak, float leg,
                   float again) {
  // Dropping the pending call first keeps one chain running, however often Pulse is called.
  owner.cancelInvoke("Pulse");
  if (button) {
    auto& tw = eng::tweens(owner.world());
    tw.cancel(*button);
    button->setLocalScale(base);
    tw.scale(*button, peak, leg).pingPong(2);
  }
  owner.invoke("Pulse", again);
}

void StandardKillPulse(eng::Component& owner, eng::Object* button, float base) {
  owner.cancelInvoke("Pulse");
  if (button) {
    eng::tweens(owner.world()).cancel(*button);
    button->setLocalScale(base);
  }
}

}  // namespace sr
