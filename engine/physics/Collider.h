#pragma once
// Collision shapes on scene objects. A solid collider on an object with a Rigidbody, or on any
// object below one, is a part of that body; every other collider is static and follows its
// transform each physics step. Field edits (also through the console) take effect at the next
// step.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Rigidbody;
class Physics;

namespace physics_detail {
struct ColliderRec;
struct BodyRec;
struct Access;
// A pointer a copy does not take: copies of a component start unregistered.
template <class T>
struct Unshared {
  T* p = nullptr;
  Unshared() = default;
  Unshared(const Unshared&) {}
  Unshared& operator=(const Unshared&) { return *this; }
};
}  // namespace physics_detail

struct PhysicsMaterial {
  float friction = 0.6f;
  float bounciness = 0.0f;  // 0 = no bounce, 1 = keeps its speed
};

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

// Triangle data, shared by copies of a collider.
struct CollisionMesh {
  std::vector<vec3> positions;
  std::vector<uint32_t> indices;  // three per triangle
};

class Collider : public Component {
 public:
  Collider() = default;
  Collider(const Collider& o)
      : Component(o),
        center(o.center),
        isTrigger(o.isTrigger),
        material(o.material),
        enabledField_(o.enabledField_) {}

  vec3 center{0};  // in the object's local space
  bool isTrigger = false;
  PhysicsMaterial material;

  virtual ColliderShape shape() const = 0;
  // The body this collider belongs to (on its object or an ancestor), or null.
  Rigidbody* attachedRigidbody() const;

  void onEnable() final;
  void onDisable() final;
  void describe(Describer& d) override;

 private:
  friend struct physics_detail::Access;
  physics_detail::Unshared<physics_detail::ColliderRec> rec_;
  // The "enabled" field as the console sees it; reconciled with enabled() each step.
  bool enabledField_ = true;
};

class BoxCollider : public ComponentT<BoxCollider, Collider> {
 public:
  static constexpr const char* kTypeName = "BoxCollider";
  vec3 size{1};
  ColliderShape shape() const override { return ColliderShape::Box; }
  void describe(Describer& d) override {
    Collider::describe(d);
    d.field("size", size);
  }
};

class SphereCollider : public ComponentT<SphereCollider, Collider> {
 public:
  static constexpr const char* kTypeName = "SphereCollider";
  float radius = 0.5f;
  ColliderShape shape() const override { return ColliderShape::Sphere; }
  void describe(Describer& d) override {
    Collider::describe(d);
    d.field("radius", radius);
  }
};

class CapsuleCollider : public ComponentT<CapsuleCollider, Collider> {
 public:
  static constexpr const char* kTypeName = "CapsuleCollider";
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  int direction = 1;    // axis: 0 = X, 1 = Y, 2 = Z
  ColliderShape shape() const override { return ColliderShape::Capsule; }
  void describe(Describer& d) override {
    Collider::describe(d);
    d.field("radius", radius);
    d.field("height", height);
    d.field("direction", direction);
  }
};

// A triangle mesh; convex ones use the hull of the points and may be parts of moving bodies.
// A non-convex mesh under a body does not join the body's shape: it follows the body as a
// separate static shape.
class MeshCollider : public ComponentT<MeshCollider, Collider> {
 public:
  static constexpr const char* kTypeName = "MeshCollider";
  std::shared_ptr<const CollisionMesh> mesh;
  bool convex = false;
  ColliderShape shape() const override { return ColliderShape::Mesh; }
  void describe(Describer& d) override {
    Collider::describe(d);
    d.field("convex", convex);
  }
};

}  // namespace eng
