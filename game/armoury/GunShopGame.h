#pragma once
// The building that rolls up the street at a street's end: the gun shop (also used, with its
// other sign, for the storage stop) or the safe house. Its door slides up when it arrives.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace sr {

class GunShopGame : public eng::ComponentT<GunShopGame> {
 public:
  static constexpr const char* kTypeName = "GunShopGame";

  eng::Ref<eng::Object> door;
  std::vector<eng::Ref<eng::Object>> doors;
  eng::Ref<eng::Text> signTxt;
  std::vector<eng::Ref<eng::Object>> signObjects;
  eng::Ref<eng::Object> storageSign;
  eng::Ref<eng::Object> gunShopSign;
  bool isSafeHouse = false;

  void ConfigureMe();
  void OpenDoors();
  void TurnOffDoor0();
  void TurnOffDoor1();
  void SetType(int) {}

  void describe(eng::Describer& d) override;

 private:
  void TurnOffDoor(size_t i);
};

}  // namespace sr
