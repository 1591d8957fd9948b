// The component side of physics: registration hooks, forces and queries.
#include <algorithm>

#include "engine/physics/PhysicsImpl.h"

namespace eng {

using namespace physics_detail;

void Collider::onEnable() {
  // The field must follow the flag here: were it still false, the next syncTransforms would switch
  // the collider off again.
  enabledField_ = true;
  world().system<Physics>().impl_->addCollider(*this);
}

void Collider::onDisable() {
  enabledField_ = enabled();
  // findSystem is used so that a disable never creates the physics system, for example when the
  // world is being emptied.
  if (Physics* p = world().findSystem<Physics>()) p->impl_->removeCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // A record waiting for resolve may still name its old body, so the hierarchy is searched
  // instead.
  if (const ColliderRec* r = rec_.p; r && !r->needsResolve)
    return r->body && r->body->live ? r->body->rb : nullptr;
  return object() ? object()->getInParent<Rigidbody>() : nullptr;
}

void Collider::describe(Describer& d) {
  d.field("enabled", enabledField_);
  d.field("isTrigger", isTrigger);
  d.field("center", center);
  d.field("friction", material.friction);
  d.field("bounciness", material.bounciness);
}

void Rigidbody::onEnable() { world().system<Physics>().impl_->addBody(*this); }

void Rigidbody::onDisable() {
  if (Physics* p = world().findSystem<Physics>()) p->impl_->removeBody(*this);
}

// Sums are kept per mode until applyForces turns them into a velocity change at the next step.
// With mass 2, an Impulse of 10 adds 5 to the speed.
void Rigidbody::addForce(const vec3& f, ForceMode mode) {
  if (isKinematic || !isActiveAndEnabled()) return;
  switch (mode) {
    case ForceMode::Force:
      pending_.force += f;
      break;
    case ForceMode::Acceleration:
      pending_.accel += f;
      break;
    case ForceMode::Impulse:
      pending_.impulse += f;
      break;
    case ForceMode::VelocityChange:
      pending_.dv += f;
      break;
  }
  pending_.any = true;
}

void Rigidbody::addTorque(const vec3& t, ForceMode mode) {
  if (isKinematic || !isActiveAndEnabled()) return;
  switch (mode) {
    case ForceMode::Force:
      pending_.torque += t;
      break;
    case ForceMode::Acceleration:
      pending_.angAccel += t;
      break;
    case ForceMode::Impulse:
      pending_.angImpulse += t;
      break;
    case ForceMode::VelocityChange:
      pending_.dw += t;
      break;
  }
  pending_.any = true;
}

void Rigidbody::addExplosionForce(float force, const vec3& centre, float radius,
                                  float upwardsModifier, ForceMode mode) {
  if (isKinematic || !isActiveAndEnabled()) return;
  const vec3 c = worldCenterOfMass();
  const float dist = glm::length(c - centre);
  if (radius > 0 && dist > radius) return;
  // Strength falls linearly: at distance 4 with radius 10, a force of 500 acts as 300. A radius of
  // zero or less gives full strength at any distance.
  const float falloff = radius > 0 ? 1.0f - dist / radius : 1.0f;
  // The modifier lowers the point the push comes from, which tilts it upwards, but the falloff
  // still uses the real centre.
  vec3 dir = c - (centre - vec3(0, upwardsModifier, 0));
  const float len = glm::length(dir);
  dir = len > 1e-6f ? dir / len : vec3(0, 1, 0);
  addForce(dir * (force * falloff), mode);
}

vec3 Rigidbody::worldCenterOfMass() const {
  const Object* o = object();
  if (!o) return vec3(0);
  const BodyRec* b = rec_.p;
  // Until the body has been built its centre of mass is unknown and the object's origin stands in.
  const vec3 com = b && b->body ? b->com : vec3(0);
  return o->position() + o->rotation() * com;
}

bool Rigidbody::isSleeping() const {
  const BodyRec* b = rec_.p;
  return b && b->inWorld && !b->kinematic && b->body->getActivationState() == ISLAND_SLEEPING;
}

// Requests wait for applyForces, and the last one before the step wins.
void Rigidbody::sleep() { sleepRequest_ = SleepRequest::Sleep; }
void Rigidbody::wakeUp() { sleepRequest_ = SleepRequest::Wake; }

}  // namespace eng
