#pragma once
// The player's car on the city map: a physics body pushed along the street line once the drive
// button is pressed, stopping at the start of the next line.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "game/armoury/Vehicle.h"

namespace sr {

class MiniCar : public eng::ComponentT<MiniCar> {
 public:
  static constexpr const char* kTypeName = "MiniCar";
  static constexpr float kStopX = 3.32f;
  static constexpr float kPushForce = 25000.0f;

  eng::Ref<eng::Rigidbody> rigid;
  eng::Ref<VehicleBase> vehicle;
  eng::Ref<eng::Object> vehicleRef;
  bool isDriving = false;

  // Rebuilds the model from the save record's current vehicle, at vehicleRef's pose.
  void RefreshVehicle();

  void fixedUpdate(float dt) override;
  void describe(eng::Describer& d) override;

 private:
  bool wheelsTurning_ = false;
};

}  // namespace sr
