#pragma once
// The physics world service: world.system<Physics>(). Each physics step it pushes static and
// kinematic transforms, applies queued forces, simulates with the current step length, writes
// dynamic poses back and reports trigger and collision events.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

namespace eng {

struct RaycastHit {
  vec3 point{0};
  vec3 normal{0};
  float distance = 0;
  Collider* collider = nullptr;
  Object* object = nullptr;        // the collider's object
  Rigidbody* rigidbody = nullptr;  // the collider's body, if any
};

struct ContactPoint {
  vec3 point{0};
  vec3 normal{0};  // points away from the other collider, towards this one
  float separation = 0;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What a component receives in onCollisionEnter: the other side and where they touch.
struct Collision {
  Collider* collider = nullptr;  // the other collider
  Object* object = nullptr;      // its object
  Rigidbody* rigidbody = nullptr;
  vec3 relativeVelocity{0};  // the other's velocity minus ours, before the step
  int contactCount = 0;
  std::array<ContactPoint, 4> contacts;
  const ContactPoint& contact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

class Physics : public System {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr uint32_t kAllLayers = 0xffffffffu;
  static constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
  // "Any distance" for rays; keeps hit points precise in float.
  static constexpr float kMaxRayDistance = 10000.0f;

  explicit Physics(World& world);
  ~Physics() override;
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  vec3 gravity() const;
  void setGravity(const vec3& g);

  // Layers are 0..31; pairs collide unless ignored (symmetric). Applies to triggers too.
  void ignoreLayerCollision(int a, int b, bool ignore = true);
  bool getIgnoreLayerCollision(int a, int b) const;

  // The first solid collider along the ray on a layer in the mask. Triggers are never hit.
  std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kMaxRayDistance,
                                    uint32_t layerMask = kDefaultRaycastLayers);
  // Through a pixel of the virtual screen (origin bottom left).
  std::optional<RaycastHit> raycastFromCamera(const Camera& camera, const vec2& pixel,
                                              uint32_t layerMask = kDefaultRaycastLayers,
                                              float maxDistance = kMaxRayDistance);
  // Every hit along the ray, nearest first; out is cleared first. Returns the count.
  size_t raycastAll(const Ray& ray, std::vector<RaycastHit>& out,
                    float maxDistance = kMaxRayDistance,
                    uint32_t layerMask = kDefaultRaycastLayers);

  // Rays see colliders added since the last step at once, but moved transforms only after
  // the next step; this pushes every transform now.
  void syncTransforms();

  struct Stats {
    size_t colliders = 0;
    size_t bodies = 0;
    size_t touchingPairs = 0;
  };
  Stats stats() const;

  // --- System hooks ---
  void simulate(World& world, float step) override;
  void componentDestroyed(Component& c) override;

  struct Impl;

 private:
  friend class Collider;
  friend class Rigidbody;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
