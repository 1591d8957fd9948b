#pragma once
// The vehicles menu of the city screen: the selected vehicle large on a scrolling road, two
// slots and the buy button of the second vehicle. A bought vehicle replaces the first for good;
// after it the second slot shows a coming-soon badge.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Tracked.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "game/armoury/Vehicle.h"

namespace sr {

class Core;

class VehicleMenuBtn : public eng::ComponentT<VehicleMenuBtn> {
 public:
  static constexpr const char* kTypeName = "VehicleMenuBtn";
  static constexpr int kComingSoon = 2;

  eng::Ref<eng::Object> vehicleRef;
  eng::Ref<eng::Object> vehicle;
  eng::Ref<eng::Object> comingSoon;

  void SetVehicle(int _id);

  void describe(eng::Describer& d) override {
    d.field("vehicleRef", vehicleRef);
    d.field("vehicle", vehicle);
    d.field("comingSoon", comingSoon);
  }
};

class VehicleMenu : public eng::ComponentT<VehicleMenu> {
 public:
  static constexpr const char* kTypeName = "VehicleMenu";
  static constexpr int32_t kSecondVehicleCost = 2000;
  // The road under the large model, per frame (not per second).
  static constexpr float kRoadStep = 0.007f;
  static constexpr float kRoadWrapBelow = -0.43f;
  static constexpr float kRoadWrapTo = 0.452f;

  eng::Ref<eng::Object> pulser;
  eng::Ref<VehicleBase> selectedVehicle;
  eng::Ref<eng::Object> chunk0;
  eng::Ref<eng::Object> vehicleRef;
  eng::Ref<VehicleMenuBtn> btn0, btn1;
  eng::Ref<eng::Object> purchaseBtn;
  eng::Ref<eng::Text> purchaseTxt;
  eng::Ref<eng::Object> purchaseGrey;
  eng::Ref<eng::ParticleSystem> exploder;
  int32_t purchaseCost = kSecondVehicleCost;

  void Open();
  void RefreshScreen();
  void PurchaseVehicle();
  void Close();
  void Pulse();
  void KillPulse();
  void update(float dt) override;

  void describe(eng::Describer& d) override;
};

// What the router does for "cityBtn1": a fresh menu under the main UI, held by
// Core.vehicleMenu, opened.
VehicleMenu* OpenVehicleMenu(Core& core);

}  // namespace sr
