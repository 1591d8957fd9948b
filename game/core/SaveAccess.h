#pragma once
// The live save record for code that only reads or tweaks fields. The record itself is owned
// here until the persistence layer takes it over.
#include "game/core/SaveData.h"

namespace sr {

SaveData& saveRecord();

}  // namespace sr
