#pragma once
// Inside of the physics service: what Bullet holds for each collider and body. Only the
// physics sources include this.
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <cmath>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace eng::physics_detail {

inline btVector3 toBt(const vec3& v) { return btVector3(v.x, v.y, v.z); }
inline vec3 toGlm(const btVector3& v) { return vec3(v.x(), v.y(), v.z()); }
inline btQuaternion toBt(const quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline quat toGlm(const btQuaternion& q) { return quat(q.w(), q.x(), q.y(), q.z()); }

// What kind of record a btCollisionObject's user pointer holds.
enum ObjKind : int { kStandalone = 1, kBody = 2 };

// The effective size of a shape (scale included); a change rebuilds the shape.
struct ShapeKey {
  ColliderShape type = ColliderShape::Box;
  vec3 dims{-1};
  const void* mesh = nullptr;
  bool convex = false;
  bool operator==(const ShapeKey&) const = default;
};

struct ShapeData {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::vector<btScalar> verts;
  std::vector<int> tris;
  float volume = 0;
  float minHalfExtent = 0;  // for continuous collision of fast small bodies
};

struct BodyRec;

// A collider's own settings as last seen, to notice edits cheaply.
struct RawParams {
  vec3 center{NAN};
  vec3 dims{0};
  const void* mesh = nullptr;
  bool operator==(const RawParams&) const = default;
};
RawParams rawParamsOf(const Collider& c);

// The shape a collider asks for at its current scale.
ShapeKey shapeKeyOf(const Collider& c);
// Non-convex meshes cannot be parts of a body's shape.
bool isConcaveMesh(const Collider& c);

struct ColliderRec {
  const Physics::Impl* owner = nullptr;
  Collider* collider = nullptr;  // null once removed
  uint32_t serial = 0;           // stable id: orders pairs and events
  bool live = true;
  bool needsResolve = true;
  bool trigger = false;
  int layer = 0;
  BodyRec* body = nullptr;  // owning body, as a part or a follower
  int part = -1;            // index among the body's parts; -1 when standalone
  // The collider's object and its ancestors up to the body's object (or the root): a change
  // means it was re-parented.
  std::vector<Object*> chain;
  ShapeKey key;
  std::unique_ptr<ShapeData> shape;
  std::unique_ptr<btCollisionObject> object;  // standalone only
  bool inWorld = false;
  // The object's world matrix and the settings when last looked at.
  mat4 matrix{NAN};
  RawParams raw;
  bool moved = true;
  // Last pose pushed: world pose when standalone, pose in the body's frame when a part.
  vec3 pos{0};
  quat rot{1, 0, 0, 0};
  bool posed = false;
};

struct BodyRec {
  Rigidbody* rb = nullptr;  // null once removed
  bool live = true;
  bool dirty = true;  // shape or membership changed: rebuild before the next query
  int depth = 0;
  std::vector<ColliderRec*> parts;
  std::vector<ColliderRec*> followers;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> empty;
  std::unique_ptr<btRigidBody> body;
  bool inWorld = false;
  bool single = false;  // the one part's shape is the body's shape (keeps continuous collision)
  vec3 com{0};          // centre of mass in the body object's frame
  // Settings as applied to Bullet.
  bool kinematic = false;
  float mass = 1;
  bool gravity = true;
  float drag = -1, angularDrag = -1;
  btVector3 inertia{1, 1, 1};
  // Pose written to the object after the last step (a different pose means it was moved).
  vec3 writtenPos{0};
  quat writtenRot{1, 0, 0, 0};
  vec3 mirroredVel{0}, mirroredAngVel{0};
  vec3 preStepVel{0};
};

// Private members of the components, for the physics sources only.
struct Access {
  using Pending = Rigidbody::Pending;
  using SleepRequest = Rigidbody::SleepRequest;
  static ColliderRec*& rec(Collider& c) { return c.rec_.p; }
  static ColliderRec* rec(const Collider& c) { return c.rec_.p; }
  static bool& enabledField(Collider& c) { return c.enabledField_; }
  static BodyRec*& rec(Rigidbody& r) { return r.rec_.p; }
  static BodyRec* rec(const Rigidbody& r) { return r.rec_.p; }
  static vec3& velocity(Rigidbody& r) { return r.velocity_; }
  static vec3& angularVelocity(Rigidbody& r) { return r.angularVelocity_; }
  static Pending& pending(Rigidbody& r) { return r.pending_; }
  static SleepRequest& sleepRequest(Rigidbody& r) { return r.sleepRequest_; }
};

}  // namespace eng::physics_detail

namespace eng {

struct Physics::Impl {
  using ColliderRec = physics_detail::ColliderRec;
  using BodyRec = physics_detail::BodyRec;

  explicit Impl(World& w);
  ~Impl();

  // --- registration (from component hooks) ---
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void addBody(Rigidbody& rb);
  void removeBody(Rigidbody& rb);

  // --- keeping Bullet in step with the scene ---
  void syncStructure();
  void syncTransforms();
  void step(float dt);
  void resolve(ColliderRec& r);
  void detach(ColliderRec& r);
  bool buildShape(ColliderRec& r, const physics_detail::ShapeKey& key);
  void installTriggerAlgorithms();
  void addStandalone(ColliderRec& r);
  void rebuildBody(BodyRec& b);
  void addBodyToWorld(BodyRec& b);
  void applySettings(BodyRec& b);
  void pushStandalonePose(ColliderRec& r, bool force);
  void writeBack();
  void applyForces(BodyRec& b, float dt);
  bool chainValid(const ColliderRec& r) const;
  void refreshProxies(BodyRec& b);

  // --- rules ---
  bool layersCollide(int a, int b) const {
    return (collide[static_cast<unsigned>(a) & 31u] >> (static_cast<unsigned>(b) & 31u)) & 1u;
  }
  static bool pairAllowed(const ColliderRec* a, const ColliderRec* b);
  ColliderRec* recFor(const btCollisionObject* o, int index) const;

  // --- events ---
  struct Pair {
    uint64_t key = 0;
    ColliderRec* a = nullptr;  // lower serial
    ColliderRec* b = nullptr;
    Collider* ca = nullptr;
    Collider* cb = nullptr;
    Object* bodyA = nullptr;  // body objects at the last step, or null
    Object* bodyB = nullptr;
    Rigidbody* rbA = nullptr;
    Rigidbody* rbB = nullptr;
    vec3 velA{0}, velB{0};
    bool trigger = false;
    bool isNew = false;
    bool delivered = false;  // enter went out, so an exit is owed
    bool dead = false;
    float minDist = 0;
    int contactCount = 0;
    std::array<ContactPoint, 4> contacts;  // normals towards a
  };
  void collectPairs();
  void diffAndDispatch();
  void endPairsOf(ColliderRec* r);
  void flushExits();
  void deliverTrigger(int kind, Collider* self, Object* selfBody, Collider* other);
  void deliverCollision(const Pair& p, bool toA);
  void compactPrev();

  World& world;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dyn;
  struct Filter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  } filter;
  std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>> createFuncs;

  std::vector<std::unique_ptr<ColliderRec>> colliders;
  std::vector<std::unique_ptr<BodyRec>> bodies;
  std::vector<BodyRec*> bodyOrder;  // parents before children, for writing poses back
  std::unordered_map<const Object*, BodyRec*> bodyByObject;
  std::vector<Collider*> disabled;  // switched off by their own flag; watched for the console
  std::vector<std::unique_ptr<physics_detail::ShapeData>> graveyard;
  uint32_t nextSerial = 1;
  bool structureDirty = false;
  bool orderDirty = false;
  bool aabbsStale = false;
  int dispatchDepth = 0;
  std::array<uint32_t, 32> collide;
  btVector3 gravity{0, -9.81f, 0};

  std::vector<Pair> cur, merged, prev, next, exits;
  std::vector<std::pair<uint64_t, uint32_t>> order;
};

}  // namespace eng
