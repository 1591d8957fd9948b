#pragma once
// A light body for the many short-lived pieces of a burst (body fragments, grenade debris): it
// falls, tumbles, bounces on the street and comes to rest, without a rigid body in the physics
// world. Pushes follow the same rule as the physics' explosion force.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sr {

class Runner_Chunk;

class Debris : public eng::ComponentT<Debris> {
 public:
  static constexpr const char* kTypeName = "Debris";

  float mass = 1;
  float radius = 0.1f;
  float bounciness = 0.25f;
  float drag = 0.3f;       // share of speed lost per second in the air
  float groundY = -5.5f;   // the street surface, world height
  eng::vec3 velocity{0};
  eng::vec3 spin{0};       // degrees per second
  bool resting = false;

  // A push away from centre for a piece within radius, scaled by (1 - distance / radius), applied
  // over one physics step: dv = force * (1 - d / r) * step / mass; straight up at distance 0.
  void AddExplosionForce(float force, const eng::vec3& centre, float radius, float upwards = 0);

  void fixedUpdate(float dt) override;

  void describe(eng::Describer& d) override {
    d.field("mass", mass);
    d.field("radius", radius);
    d.field("velocity", velocity);
    d.field("resting", resting);
  }

 private:
  bool touched_ = false;
  eng::quat stepSpin_{1, 0, 0, 0};
  float stepSpinDt_ = -1;
};

}  // namespace sr
