#pragma once
// The player's car on the city map: the selected vehicle's model, pushed along the map's x axis
// once the player drives, stopped at the next street's line.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Tracked.h"
#include "engine/physics/Rigidbody.h"
#include "game/armoury/Vehicle.h"

namespace sr {


class MiniCar : public eng::ComponentT<MiniCar> {
 public:
  static constexpr const char* kTypeName = "MiniCar";
  static constexpr float kStopX = 3.32f;
  static constexpr float kDriveForce = 25000.0f;

  eng::Ref<eng::Rigidbody> rigid;
  eng::Ref<VehicleBase> vehicle;
  eng::Ref<eng::Object> vehicleRef;
  bool isDriving = false;

  void RefreshVehicle();
  void fixedUpdate(float dt) override;

  void describe(eng::Describer& d) override {
    d.field("rigid", rigid);
    d.field("vehicle", vehicle);
    d.field("vehicleRef", vehicleRef);
    d.field("isDriving", isDriving);
    d.op("RefreshVehicle", &MiniCar::RefreshVehicle);
  }
};

}  // namespace sr
