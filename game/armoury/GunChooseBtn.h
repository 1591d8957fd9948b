#pragma once
// One offer card of the gun shop: the gun's name and price, its button, the rewarded badge and
// the too-expensive cover.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/armoury/GunListEntry.h"
#include "game/core/ButtonCore.h"

namespace sr {

class GunChooseBtn : public eng::ComponentT<GunChooseBtn> {
 public:
  static constexpr const char* kTypeName = "GunChooseBtn";

  eng::Ref<ButtonCore> btnHit;
  eng::Ref<eng::Object> reward;
  eng::Ref<eng::Text> priceTxt;
  eng::Ref<eng::Text> nameTxt;
  eng::Ref<eng::Object> noBuy;
  int gunID = 0;
  GunListEntry gun;

  void SetDetails(bool isReward, const std::string& btnID, int _gun);

  void describe(eng::Describer& d) override;
};

}  // namespace sr
