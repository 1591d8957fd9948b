#pragma once
// The storage room: six supply crates, in the order of the crate buttons.
#include <vector>

#include "engine/core/Component.h"
#include "game/safehouse/StorageItem.h"

namespace sr {

class Storage3D : public eng::ComponentT<Storage3D> {
 public:
  static constexpr const char* kTypeName = "Storage3D";

  std::vector<eng::Ref<StorageItem>> storageItems;

  void describe(eng::Describer& d) override { d.field("storageItems", storageItems); }
};

}  // namespace sr
