#include "game/armoury/MiniCar.h"

#include "engine/core/World.h"
#include "game/armoury/Vehicle.h"
#include "game/core/DataManager.h"

namespace sr {

void MiniCar::RefreshVehicle() {
  if (vehicle) world().destroy(vehicle->object());
  vehicle = BuildVehicleModel(*object(), pd::saveData().currentVehicle, vehicleRef.get());
}

void MiniCar::fixedUpdate(float) {
  eng::Rigidbody* body = rigid.get();
  if (!body) return;
  if (object()->localPosition().x >= kStopX) {
    // Arrived at the next street's line.
    body->isKinematic = true;
    body->setVelocity(eng::vec3(0));
    return;
  }
  if (isDriving) body->addForce(eng::vec3(kDriveForce, 0, 0), eng::ForceMode::Force);
}

}  // namespace sr
