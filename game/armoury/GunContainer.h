#pragma once
// Shows one gun model of a row: child i is the model of gun id i, and exactly the chosen one is
// active.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Tracked.h"

namespace sr {

class GunContainer : public eng::ComponentT<GunContainer> {
 public:
  static constexpr const char* kTypeName = "GunContainer";

  // The gun models, filled on first use from the children in child order.
  std::vector<eng::Ref<eng::Object>> gunBase;
  int activeGun = 0;

  void SetGun(int _id);
  // The model at activeGun, or null if there is none.
  eng::Object* GetGun() const;
  void MakeGunList();
  // Owned guns show their own materials, the others a black silhouette; true if owned.
  bool SetEnableState(int _id);

  void describe(eng::Describer& d) override {
    d.field("gunBase", gunBase);
    d.field("activeGun", activeGun);
    d.op("MakeGunList", &GunContainer::MakeGunList);
  }
};

}  // namespace sr
