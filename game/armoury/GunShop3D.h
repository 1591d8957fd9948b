#pragma once
// The gun shop's showroom: the two guns on display and the bursts that mark a purchase.
#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"
#include "game/armoury/GunContainer.h"

namespace sr {

class GunShop3D : public eng::ComponentT<GunShop3D> {
 public:
  static constexpr const char* kTypeName = "GunShop3D";

  eng::Ref<GunContainer> gun0;
  eng::Ref<GunContainer> gun1;
  eng::Ref<eng::ParticleSystem> particleLeft;
  eng::Ref<eng::ParticleSystem> particleRight;

  void describe(eng::Describer& d) override {
    d.field("gun0", gun0);
    d.field("gun1", gun1);
    d.field("particleLeft", particleLeft);
    d.field("particleRight", particleRight);
  }
};

}  // namespace sr
