#pragma once
// A simulated body. Its colliders are the solid ones on its object and below it. A dynamic
// body writes its world pose back to the object after each step; a kinematic one follows the
// object. Settings may change at any time and apply from the next step.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace eng {

// How addForce turns its vector into a velocity change at the next step.
enum class ForceMode {
  Force,          // dv = F * step / mass
  Acceleration,   // dv = F * step
  Impulse,        // dv = F / mass
  VelocityChange  // dv = F
};

class Rigidbody : public ComponentT<Rigidbody> {
 public:
  static constexpr const char* kTypeName = "Rigidbody";
  Rigidbody() = default;
  // A copy takes the settings and velocities, not queued forces.
  Rigidbody(const Rigidbody& o)
      : ComponentT(o),
        mass(o.mass),
        drag(o.drag),
        angularDrag(o.angularDrag),
        useGravity(o.useGravity),
        isKinematic(o.isKinematic),
        velocity_(o.velocity_),
        angularVelocity_(o.angularVelocity_) {}

  float mass = 1.0f;
  float drag = 0.0f;          // linear damping per second
  float angularDrag = 0.05f;  // angular damping per second
  bool useGravity = true;
  bool isKinematic = false;

  // World velocity after the last step, or as last set.
  vec3 velocity() const { return velocity_; }
  void setVelocity(const vec3& v) { velocity_ = v; }
  // Radians per second, world axes.
  vec3 angularVelocity() const { return angularVelocity_; }
  void setAngularVelocity(const vec3& w) { angularVelocity_ = w; }

  // Applied at the next step; nothing happens on a kinematic body.
  void addForce(const vec3& force, ForceMode mode = ForceMode::Force);
  void addTorque(const vec3& torque, ForceMode mode = ForceMode::Force);
  // A push away from centre for a body whose centre of mass lies within radius, scaled by
  // (1 - distance / radius); straight up at distance 0. The direction is taken from a point
  // upwardsModifier below centre, which lifts what it throws. A radius of 0 reaches everything
  // at full force.
  void addExplosionForce(float force, const vec3& centre, float radius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  vec3 worldCenterOfMass() const;
  bool isSleeping() const;
  void sleep();
  void wakeUp();

  void onEnable() final;
  void onDisable() final;
  void describe(Describer& d) override {
    d.field("mass", mass);
    d.field("drag", drag);
    d.field("angularDrag", angularDrag);
    d.field("useGravity", useGravity);
    d.field("isKinematic", isKinematic);
    d.field("velocity", velocity_);
    d.field("angularVelocity", angularVelocity_);
  }

 private:
  friend struct physics_detail::Access;
  physics_detail::Unshared<physics_detail::BodyRec> rec_;
  vec3 velocity_{0};
  vec3 angularVelocity_{0};
  struct Pending {
    vec3 force{0}, accel{0}, impulse{0}, dv{0};
    vec3 torque{0}, angAccel{0}, angImpulse{0}, dw{0};
    bool any = false;
  };
  Pending pending_;
  enum class SleepRequest { None, Sleep, Wake };
  SleepRequest sleepRequest_ = SleepRequest::None;
};

}  // namespace eng
