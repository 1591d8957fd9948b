/*
 * Drives the player's car across the city map by pushing a physics body. RefreshVehicle puts the
 * saved vehicle's model on it with still wheels; fixedUpdate then starts the wheels, applies the
 * push and parks the car at the stop line.
 */
#include "game/armoury/MiniCar.h"

#include "engine/core/World.h"
#include "game/core/DataManager.h"
#include "game/core/Util.h"

namespace sr {

void MiniCar::RefreshVehicle() {
  if (vehicle) world().destroy(vehicle->object());
  vehicle = BuildVehicleModel(*object(), pd::saveData().currentVehicle, vehicleRef.get());
  if (!vehicle) return;
  // A parked car's wheels stand still; they turn once it drives.
  wheelsTurning_ = false;
  for (auto& w : vehicle->wheels)
    if (w) {
      // Both fields are needed. With isMoving alone cleared, a wheel would coast down from its
      // initial 10 instead of standing still.
      w->isMoving = false;
      w->moveAmt = 0;
    }
}

void MiniCar::fixedUpdate(float) {
  // Tested before isDriving, so a car past the stop line is held even while the flag is still set.
  if (object()->localPosition().x >= kStopX) {
    if (rigid) {
      rigid->isKinematic = true;
      rigid->setVelocity(eng::vec3(0));
    }
    if (wheelsTurning_ && vehicle) vehicle->StopMoving();
    wheelsTurning_ = false;
    return;
  }
  if (!isDriving) return;
  if (!wheelsTurning_ && vehicle) {
    vehicle->StartMoving();
    wheelsTurning_ = true;
  }
  if (rigid) rigid->addForce({kPushForce, 0, 0});
}

void MiniCar::describe(eng::Describer& d) {
  d.field("rigid", rigid);
  d.field("vehicle", vehicle);
  d.field("vehicleRef", vehicleRef);
  d.field("isDriving", isDriving);
  d.op("RefreshVehicle", &MiniCar::RefreshVehicle);
}

}  // namespace sr
