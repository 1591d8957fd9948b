/*
 * Schedules FinishDestroy by name, which then destroys the object that holds the component.
 */
#include "game/core/DelayDestroyer.h"

#include "engine/core/World.h"

namespace sr {

void DelayDestroyer::DestroyMe(float spd) { invoke("FinishDestroy", spd); }

void DelayDestroyer::FinishDestroy() { world().destroy(object()); }

}  // namespace sr
