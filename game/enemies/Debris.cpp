/*
 * Moves small pieces with simple physics of its own: a blast adds velocity, and each fixed step
 * applies gravity, drag, a bounce on a flat ground height and spin. A slow landing puts the piece
 * to rest, which skips all further work until another blast wakes it.
 */
#include "game/enemies/Debris.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/enemies/ChunkSticker.h"
#include "game/level/Runner_SceneManager.h"

namespace sr {

namespace {

// The street chunk whose stretch of road lies under a world point, if any.
eng::Object* ChunkUnder(const eng::vec3& p) {
  Runner_SceneManager* m = Runner_SceneManager::get.get();
  if (!m) return nullptr;
  for (eng::Object* c : m->object()->children()) {
    if (!c->get<Runner_Chunk>()) continue;
    const float z = c->inverseTransformPoint(p).z;
    // The upper end is excluded, so a point on the border of two adjoining chunks belongs to just
    // one.
    if (z >= 0 && z < Runner_SceneManager::chunkSize) return c;
  }
  return nullptr;
}

}  // namespace

void Debris::AddExplosionForce(float force, const eng::vec3& centre, float r, float upwards) {
  const eng::vec3 p = object()->position();
  const eng::vec3 from = centre - eng::vec3(0, upwards, 0);
  eng::vec3 d = p - from;
  const float dist = glm::length(p - centre);
  if (r > 0 && dist > r) return;
  // The push fades evenly to zero at the radius. With force 1600, radius 3, distance 1.5, mass 1
  // and a 0.02 s step, it adds 1600 * 0.5 * 0.02 = 16 units per second. A radius of 0 means no
  // limit and no fading.
  const float share = r > 0 ? 1.0f - dist / r : 1.0f;
  const float len = glm::length(d);
  // A piece exactly at the origin has no direction, so it goes straight up.
  d = len > 1e-6f ? d / len : eng::vec3(0, 1, 0);
  velocity += d * (force * share * world().fixedDeltaTime() / std::max(mass, 1e-4f));
  resting = false;
}

void Debris::fixedUpdate(float dt) {
  if (resting) return;
  eng::Object* o = object();
  velocity.y -= 9.81f * dt;
  velocity *= std::max(0.0f, 1.0f - drag * dt);
  const eng::vec3 before = o->position();
  eng::vec3 p = before + velocity * dt;
  const bool landed = p.y - radius < groundY;
  if (landed) {
    p.y = groundY + radius;
    if (!touched_) {
      // The first touch of the road: a fragment joins the chunk it landed on.
      touched_ = true;
      if (auto* f = o->get<ExplodeFragment>())
        if (eng::Object* chunk = ChunkUnder(p)) f->OnChunkContact(*chunk);
    }
    velocity.y = -velocity.y * bounciness;
    velocity.x *= 0.6f;
    velocity.z *= 0.6f;
    spin *= 0.6f;
    // The spin has changed, so the cached rotation is marked stale; no real step length equals -1.
    stepSpinDt_ = -1;
    if (glm::length(velocity) < 0.3f) {
      velocity = eng::vec3(0);
      resting = true;
    }
  }
  // Moved in the parent's frame: one matrix-vector product instead of an inverse each step.
  if (eng::Object* parent = o->parent()) {
    const eng::vec3 s = parent->lossyScale();
    // The step is turned into the parent's axes and divided by its scale, which must not be zero
    // on any axis.
    const eng::vec3 local = glm::inverse(parent->rotation()) * (p - before);
    o->setLocalPosition(o->localPosition() + local / s);
  } else {
    o->setPosition(p);
  }
  if (spin != eng::vec3(0)) {
    if (dt != stepSpinDt_) {
      stepSpin_ = eng::eulerToQuat(spin * dt);
      stepSpinDt_ = dt;
    }
    o->setLocalRotation(o->localRotation() * stepSpin_);
  }
}

}  // namespace sr
