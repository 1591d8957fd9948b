#pragma once
// The live save record (pd::saveData()), for code that only needs the record and not the
// file behind it.
#include "game/core/SaveData.h"

namespace sr {

SaveData& saveRecord();

}  // namespace sr
