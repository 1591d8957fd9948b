/*
 * Clones an icon template under the overlay, gives each copy its target and mode, and staggers
 * their starts.
 */
#include "game/survivors/SpawnOverlay.h"

#include "engine/core/World.h"

namespace sr {

void SpawnOverlay::SpawnSenders(SpawnSender* _sender, int _amt, const eng::vec3& _spawn,
                                const eng::vec3& _dest, int _mod) {
  if (!_sender) return;
  for (int i = 0; i < _amt; ++i) {
    eng::Object* copy = world().clone(*_sender->object(), object());
    if (!copy) continue;
    copy->setLocalPosition(_spawn);
    auto* s = copy->get<SpawnSender>();
    s->_dest = _dest;
    s->_mod = _mod;
    // In a burst of 20, copy 0 has no delay and copy 19 waits 0.95 s.
    s->invoke("SendMe", kSpacing * static_cast<float>(i));
  }
}

}  // namespace sr
