/*
 * Forwards to pd::saveData(), which spares callers the DataManager.h include.
 */
#include "game/core/SaveAccess.h"

#include "game/core/DataManager.h"

namespace sr {

SaveData& saveRecord() { return pd::saveData(); }

}  // namespace sr
