#include "game/core/SaveAccess.h"

namespace sr {

SaveData& saveRecord() {
  static SaveData record;
  return record;
}

}  // namespace sr
