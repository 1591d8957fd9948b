#pragma once
// The player's vehicle: the truck under the player in every level, built from "Vehicle_" + the
// selected vehicle's number, jittering while it drives.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace sr {

class Wheel : public eng::ComponentT<Wheel> {
 public:
  static constexpr const char* kTypeName = "Wheel";
  bool isMoving = true;
  float moveAmt = 10;

  void ToggleMoving(bool _on);
  void update(float dt) override;
  void describe(eng::Describer& d) override {
    d.field("isMoving", isMoving);
    d.field("moveAmt", moveAmt);
  }
};

class VehicleBase : public eng::ComponentT<VehicleBase> {
 public:
  static constexpr const char* kTypeName = "VehicleBase";
  std::vector<eng::Ref<Wheel>> wheels;

  void StartMoving();
  void StopMoving();
  void describe(eng::Describer& d) override { d.field("wheels", wheels); }
};

// Builds "Vehicle_" + id under parent and returns its VehicleBase (none for an unknown id).
// With a reference the model takes the reference's parent and pose (the map car, the menu);
// without, it keeps the template's own pose (the level's truck).
VehicleBase* BuildVehicleModel(eng::Object& parent, int id, const eng::Object* ref = nullptr);

class Vehicle : public eng::ComponentT<Vehicle> {
 public:
  static constexpr const char* kTypeName = "Vehicle";
  static constexpr eng::vec3 kRestPosition{3.203f, -6.209f, -0.31f};

  eng::Ref<VehicleBase> currentVehicle;
  eng::vec3 savedTractorPos{0};

  void Begin();
  void RefreshVehicle();
  void StartMoving();
  void ShakeTractor();
  void StopMoving();
  void CancelShake() { cancelInvoke("ShakeTractor"); }

  void describe(eng::Describer& d) override {
    d.field("currentVehicle", currentVehicle);
    d.field("savedTractorPos", savedTractorPos);
    d.op("ShakeTractor", &Vehicle::ShakeTractor);
  }
};

// In the level, a trigger along the line of fire: a survivor inside it blocks firing.
class GunLine : public eng::ComponentT<GunLine> {
 public:
  static constexpr const char* kTypeName = "GunLine";
  void onTriggerEnter(eng::Collider& other) override;
  void onTriggerExit(eng::Collider& other) override;
};

}  // namespace sr
