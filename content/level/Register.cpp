/*
 * Gathers the street level's template registrations behind a static flag, so the first call runs
 * them all in a fixed order and later calls return at once.
 */
#include "content/level/Street.h"
#include "content/zombies/Effects.h"
#include "content/zombies/ZombieRig.h"

namespace sr::content {

void RegisterChunkTemplates();
void RegisterLevelTemplate();
void RegisterCarAndHangers();
void RegisterVehicleTemplates();

void RegisterLevelContent() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterChunkTemplates();
  RegisterLevelTemplate();
  RegisterZombieTemplates();
  RegisterEffectTemplates();
  RegisterCarAndHangers();
  RegisterVehicleTemplates();
}

}  // namespace sr::content
