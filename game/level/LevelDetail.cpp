/*
 * Turns a level's zombie pointer back into its table row.
 */
#include "game/level/LevelDetail.h"

#include "game/enemies/ZombieTypes.h"

namespace sr {

// An unset _zomb is passed on as null; IndexOf must handle it.
int LevelDetail::KindIndex() const { return ZombieTypes::IndexOf(_zomb); }

}  // namespace sr
