/*
 * Holds the vehicle parts shared by the level, the map and the menus: spinning wheels, the model
 * builder, the shaking truck and the trigger that blocks the gun. Vehicle builds its model from
 * the save record and passes start and stop on to VehicleBase, which sets its wheels.
 */
#include "game/armoury/Vehicle.h"

#include <algorithm>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "game/combat/Gun.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/gv.h"
#include "game/level/LevelRunner.h"
#include "game/survivors/RunningMan.h"

namespace sr {

void Wheel::ToggleMoving(bool _on) {
  isMoving = _on;
  if (_on) moveAmt = 10;
}

// A stopped wheel coasts: it loses 0.045 per update, so from 10 it rests after about 223 updates.
// The lower limit of 0 keeps it from turning backwards. The step ignores the frame time.
void Wheel::update(float) {
  if (!isMoving) moveAmt = std::max(moveAmt - 0.045f, 0.0f);
  object()->rotate({moveAmt, 0, 0}, eng::Space::Self);
}

void VehicleBase::StartMoving() {
  for (auto& w : wheels)
    if (w) {
      w->moveAmt = 10;
      w->isMoving = true;
    }
}

void VehicleBase::StopMoving() {
  for (auto& w : wheels)
    if (w) w->isMoving = false;
}

// Also returns null when the built object has no VehicleBase, so callers must test the result.
VehicleBase* BuildVehicleModel(eng::Object& parent, int id, const eng::Object* ref) {
  eng::Object* o = parent.world().instantiate("Vehicle_" + std::to_string(id), &parent);
  if (!o) return nullptr;
  if (ref) o->mirror(*ref);
  o->setActive(true);
  return o->get<VehicleBase>();
}

void Vehicle::Begin() {
  RefreshVehicle();
  StartMoving();
}

void Vehicle::RefreshVehicle() {
  if (currentVehicle) world().destroy(currentVehicle->object());
  currentVehicle = BuildVehicleModel(*object(), pd::saveData().currentVehicle);
}

void Vehicle::StartMoving() {
  savedTractorPos = kRestPosition;
  ShakeTractor();
  if (currentVehicle) currentVehicle->StartMoving();
}

// One jolt of up to 0.03 on each axis, eased back in 0.1 s. The next is due after 0.11 s, once
// that move has ended. Each jolt starts from savedTractorPos, not the present position, so the
// truck cannot drift.
void Vehicle::ShakeTractor() {
  eng::Random& r = eng::random();
  const eng::vec3 jitter(r.range(-0.03f, 0.03f), r.range(-0.03f, 0.03f), r.range(-0.03f, 0.03f));
  object()->setLocalPosition(savedTractorPos + jitter);
  eng::tweens(world()).move(*object(), savedTractorPos, 0.1f);
  invoke("ShakeTractor", 0.11f);
}

void Vehicle::StopMoving() {
  cancelInvoke("ShakeTractor");
  if (currentVehicle) currentVehicle->StopMoving();
}

// Something other than a RunningMan passing through changes nothing. Target and blocker switch
// together here, and onTriggerExit sets both back.
void GunLine::onTriggerEnter(eng::Collider& other) {
  if (!other.object()->get<RunningMan>()) return;
  LevelRunner* lr = gv::core ? gv::core->levelRunner.get() : nullptr;
  if (!lr) return;
  lr->ToggleTarget(false);
  if (lr->gun) lr->gun->ToggleBlocker(true);
}

void GunLine::onTriggerExit(eng::Collider& other) {
  if (!other.object()->get<RunningMan>()) return;
  LevelRunner* lr = gv::core ? gv::core->levelRunner.get() : nullptr;
  if (!lr) return;
  lr->ToggleTarget(true);
  if (lr->gun) lr->gun->ToggleBlocker(false);
}

}  // namespace sr
