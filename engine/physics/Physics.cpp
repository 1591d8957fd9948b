/*
 * Simulates the world's rigid bodies with Bullet, reports touching colliders and answers ray
 * queries. Components register records and set dirty flags; syncStructure later turns those into
 * Bullet shapes and bodies, and it waits while event handlers run. A step copies poses and
 * settings into Bullet, applies pending forces, simulates, writes poses and velocities back, then
 * compares the touching pairs with the previous step's to send events. Removals during a handler
 * mark pairs dead, and the list is compacted once dispatchDepth is back at zero. The filter, the
 * contact pass and the child shape callback share one rule, pairAllowed.
 */
#include "engine/physics/Physics.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsImpl.h"

namespace eng {

using namespace physics_detail;

namespace {

// A solid pair starts touching within this distance; once touching it stays so while Bullet
// keeps contact points for it, so resting bodies do not re-enter.
constexpr float kTouchSlop = 0.005f;
// The kinds of call deliverTrigger makes; a solid pair has an enter call and nothing else.
enum { kEnter, kStay, kExit };

// The broadphase filter judges whole objects, so a compound gets through when one of its parts may
// collide. This callback then decides for the individual child shapes, without which a part on an
// ignored layer would collide along with its siblings. Shapes that carry no record are let
// through.
bool childPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
  auto* a = static_cast<const ColliderRec*>(s0->getUserPointer());
  auto* b = static_cast<const ColliderRec*>(s1->getUserPointer());
  if (!a || !b) return true;
  return Physics::Impl::pairAllowed(a, b);
}

// Materials combine by their average.
btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  // Friction 0.6 against 0.2 gives 0.4, where Bullet's own rule would multiply them to 0.12.
  return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// These callbacks are process-wide Bullet globals, so a static initialiser sets them once however
// many worlds exist. They can serve several worlds because the layer table is reached through each
// record's owner.
void installHooks() {
  static const bool done = [] {
    gCompoundChildShapePairCallback = childPairAllowed;
    gCompoundCompoundChildShapePairCallback = childPairAllowed;
    gCalculateCombinedFrictionCallback = averageFriction;
    gCalculateCombinedRestitutionCallback = averageRestitution;
    return true;
  }();
  (void)done;
}

// Calls f for the records behind a Bullet object: the single record of a standalone collider, or
// the parts of a body. The user index says which type the user pointer holds, so the two must be
// set together. A body without parts yields nothing and therefore meets nothing.
template <class F>
void forRecs(const btCollisionObject* o, F&& f) {
  if (o->getUserIndex() == kStandalone) {
    f(static_cast<const ColliderRec*>(o->getUserPointer()));
  } else if (o->getUserIndex() == kBody) {
    for (const ColliderRec* p : static_cast<const BodyRec*>(o->getUserPointer())->parts) f(p);
  }
}

// Distance is compared squared, so the limit is 0.00001 units. The dot product is taken as an
// absolute value because q and -q are the same rotation.
bool nearlySame(const vec3& p0, const quat& q0, const vec3& p1, const quat& q1) {
  const vec3 d = p0 - p1;
  return glm::dot(d, d) <= 1e-10f && std::abs(glm::dot(q0, q1)) >= 1.0f - 1e-6f;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Rules

bool Physics::Impl::pairAllowed(const ColliderRec* a, const ColliderRec* b) {
  if (!a->live || !b->live) return false;
  // Followers carry the body too, so a trigger or concave mesh below a body never meets that
  // body's own parts.
  if (a->body && a->body == b->body) return false;
  if (!a->owner->layersCollide(a->layer, b->layer)) return false;
  // A trigger reports when one side has a body, kinematic or not.
  if (a->trigger || b->trigger) return a->body || b->body;
  // Solids meet only when something moves under simulation.
  return (a->body && !a->body->kinematic) || (b->body && !b->body->kinematic);
}

// Bullet asks this when two bounding boxes begin to overlap and then keeps the pair. A later
// change of layer, body or kinematic state is therefore noticed only after refreshBroadphaseProxy.
// One allowed pair of records is enough to let both objects through.
bool Physics::Impl::Filter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                    btBroadphaseProxy* p1) const {
  const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
  bool any = false;
  forRecs(o0, [&](const ColliderRec* a) {
    if (any) return;
    forRecs(o1, [&](const ColliderRec* b) {
      if (!any && pairAllowed(a, b)) any = true;
    });
  });
  return any;
}

// Finds the collider behind a contact or ray hit. Compound children are added in the order of
// parts, so Bullet's child index is also the index into parts. A single body holds the bare shape
// and a standalone collider has one record, so for them the index is ignored. Foreign objects,
// bodies without parts and indices out of range give null.
Physics::Impl::ColliderRec* Physics::Impl::recFor(const btCollisionObject* o, int index) const {
  if (o->getUserIndex() == kStandalone) return static_cast<ColliderRec*>(o->getUserPointer());
  if (o->getUserIndex() != kBody) return nullptr;
  const auto* b = static_cast<const BodyRec*>(o->getUserPointer());
  if (b->parts.empty()) return nullptr;
  if (b->single) return b->parts[0];
  if (index >= 0 && index < static_cast<int>(b->parts.size()))
    return b->parts[static_cast<size_t>(index)];
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Set-up

Physics::Impl::Impl(World& w)
    : world(w), dispatcher(&config), dyn(&dispatcher, &broadphase, &solver, &config) {
  installHooks();
  // One row of 32 bits per layer; with all bits set, every layer meets every other.
  collide.fill(0xffffffffu);
  dyn.setGravity(gravity);
  // Bounds are then refreshed for awake objects only, which is why syncTransforms wakes a static
  // shape in the step it moved.
  dyn.setForceUpdateAllAabbs(false);
  dyn.getPairCache()->setOverlapFilterCallback(&filter);
  installTriggerAlgorithms();
  colliders.reserve(256);
  bodies.reserve(64);
  bodyOrder.reserve(64);
  cur.reserve(256);
  merged.reserve(256);
  order.reserve(256);
  prev.reserve(256);
  next.reserve(256);
  exits.reserve(32);
}

// Objects leave the Bullet world while it and the records still exist. Components may outlive this
// system, so their record pointers are cleared; a later disable then finds no record and does
// nothing.
Physics::Impl::~Impl() {
  for (auto& b : bodies) {
    if (b->inWorld) dyn.removeRigidBody(b->body.get());
    b->inWorld = false;
    if (b->rb) Access::rec(*b->rb) = nullptr;
  }
  for (auto& r : colliders) {
    if (r->inWorld) dyn.removeCollisionObject(r->object.get());
    r->inWorld = false;
    if (r->collider) Access::rec(*r->collider) = nullptr;
  }
}

Physics::Physics(World& w) : impl_(std::make_unique<Impl>(w)) {}
Physics::~Physics() = default;

vec3 Physics::gravity() const { return toGlm(impl_->gravity); }

void Physics::setGravity(const vec3& g) {
  // The copy is kept because applySettings hands it to a body whose gravity is switched back on.
  impl_->gravity = toBt(g);
  impl_->dyn.setGravity(impl_->gravity);
}

void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
    spdlog::error("ignoreLayerCollision: layers must be 0..31 (got {}, {})", a, b);
    return;
  }
  Impl& im = *impl_;
  const auto ua = static_cast<unsigned>(a), ub = static_cast<unsigned>(b);
  // The table is kept symmetric, so the order in which a pair is tested does not matter. Ignoring
  // layers 3 and 5 clears bit 5 in row 3 and bit 3 in row 5.
  if (ignore) {
    im.collide[ua] &= ~(1u << ub);
    im.collide[ub] &= ~(1u << ua);
  } else {
    im.collide[ua] |= 1u << ub;
    im.collide[ub] |= 1u << ua;
  }
  // Pairs already found were filtered under the old table.
  for (auto& r : im.colliders)
    if (r->inWorld) im.dyn.refreshBroadphaseProxy(r->object.get());
  for (auto& bd : im.bodies)
    if (bd->inWorld) im.dyn.refreshBroadphaseProxy(bd->body.get());
}

bool Physics::getIgnoreLayerCollision(int a, int b) const {
  // Layers outside 0..31 count as not ignored, and no error is logged.
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return !impl_->layersCollide(a, b);
}

Physics::Stats Physics::stats() const {
  Stats s;
  for (auto& r : impl_->colliders) s.colliders += r->live ? 1 : 0;
  for (auto& b : impl_->bodies) s.bodies += b->live ? 1 : 0;
  // Trigger overlaps are counted here along with solid contacts.
  s.touchingPairs = impl_->prev.size();
  return s;
}

// ---------------------------------------------------------------------------------------------
// Registration

void Physics::Impl::addCollider(Collider& c) {
  // The collider is on again, so it no longer needs watching for a flip of its field. This comes
  // before the early return so that it also happens for a collider that has a record.
  disabled.erase(std::remove(disabled.begin(), disabled.end(), &c), disabled.end());
  if (Access::rec(c)) return;
  auto r = std::make_unique<ColliderRec>();
  r->owner = this;
  r->collider = &c;
  // Serials rise and give pairs their key and order. A collider that is switched off and on gets a
  // new one, so its overlaps count as new and enter again.
  r->serial = nextSerial++;
  Access::rec(c) = r.get();
  colliders.push_back(std::move(r));
  structureDirty = true;
}

void Physics::Impl::removeCollider(Collider& c) {
  // A collider that was switched off loses its record, so syncTransforms would not see it. This
  // list lets that loop notice when the field is set back to true. Destroyed colliders are left
  // out.
  if (c.alive() && !c.enabled() &&
      std::find(disabled.begin(), disabled.end(), &c) == disabled.end())
    disabled.push_back(&c);
  ColliderRec* r = Access::rec(c);
  if (!r) return;
  // The record itself stays until syncStructure, because Bullet objects, bodies and pairs may
  // still point at it. Clearing both links now lets the component go or register anew in the
  // meantime.
  Access::rec(c) = nullptr;
  r->collider = nullptr;
  r->live = false;
  if (r->body && r->part >= 0) r->body->dirty = true;
  structureDirty = true;
  // Comes last because it may run exit handlers, which should find the collider already
  // unregistered.
  endPairsOf(r);
}

void Physics::Impl::addBody(Rigidbody& rb) {
  if (Access::rec(rb)) return;
  const Object* o = rb.object();
  // An object has one body record at most; a second Rigidbody gets none, so its hooks and queries
  // find a null record.
  if (bodyByObject.count(o)) {
    spdlog::warn("'{}' already has a Rigidbody; the second one does nothing", o->name);
    return;
  }
  auto b = std::make_unique<BodyRec>();
  b->rb = &rb;
  Access::rec(rb) = b.get();
  bodyByObject[o] = b.get();
  // Colliders at or below the object now belong to this body.
  for (auto& r : colliders) {
    if (!r->live || r->needsResolve) continue;
    // A chain ends at the nearest body, so colliders that belong to a body further down do not
    // match and keep their owner.
    for (const Object* x : r->chain)
      if (x == o) {
        r->needsResolve = true;
        break;
      }
  }
  bodies.push_back(std::move(b));
  structureDirty = orderDirty = true;
}

void Physics::Impl::removeBody(Rigidbody& rb) {
  BodyRec* b = Access::rec(rb);
  if (!b) return;
  Access::rec(rb) = nullptr;
  // A body that comes back starts at rest.
  Access::velocity(rb) = vec3(0);
  Access::angularVelocity(rb) = vec3(0);
  b->rb = nullptr;
  b->live = false;
  auto it = bodyByObject.find(rb.object());
  if (it != bodyByObject.end() && it->second == b) bodyByObject.erase(it);
  // Resolving searches upwards again: each collider joins the next body above or becomes static.
  // The dead record stays in the list until then, since detach still has to take the colliders out
  // of it.
  for (ColliderRec* r : b->parts) r->needsResolve = true;
  for (ColliderRec* r : b->followers) r->needsResolve = true;
  structureDirty = orderDirty = true;
}

// Repeats the clean-up of a disable for a component being destroyed. Both removals return early
// when the record is already gone, so a disable beforehand does no harm. The disabled list is
// cleared separately, as it holds colliders without a record.
void Physics::componentDestroyed(Component& comp) {
  Impl& im = *impl_;
  if (auto* c = dynamic_cast<Collider*>(&comp)) {
    im.removeCollider(*c);
    im.disabled.erase(std::remove(im.disabled.begin(), im.disabled.end(), c), im.disabled.end());
  } else if (auto* rb = dynamic_cast<Rigidbody*>(&comp)) {
    im.removeBody(*rb);
  }
}

// ---------------------------------------------------------------------------------------------
// Structure: who belongs to which body, and what Bullet holds

void Physics::Impl::detach(ColliderRec& r) {
  // Undoes what resolve set up, and can be called on a record that was never resolved. A part
  // index of zero or more means a piece of the body's shape; -1 means a collider with a Bullet
  // object of its own, whether or not it follows a body.
  if (r.object && r.inWorld) {
    dyn.removeCollisionObject(r.object.get());
    r.inWorld = false;
  }
  if (r.body) {
    auto& list = r.part >= 0 ? r.body->parts : r.body->followers;
    list.erase(std::remove(list.begin(), list.end(), &r), list.end());
    // The remaining parts now have gaps in their indices, and the body's shape still contains this
    // one; rebuildBody puts both right.
    if (r.part >= 0) r.body->dirty = true;
  }
  r.body = nullptr;
  r.part = -1;
}

// Works out the shape, the owning body and the role of one collider. It starts from a detached
// record, so it can be repeated after a change of parent, trigger flag or size. Solid convex
// shapes become parts of the body; triggers, concave meshes and colliders without a body get their
// own static object.
void Physics::Impl::resolve(ColliderRec& r) {
  detach(r);
  Collider& c = *r.collider;
  Object* o = c.object();
  r.trigger = c.isTrigger;
  r.layer = o->layer;
  const ShapeKey k = shapeKeyOf(c);
  if (!r.shape || !(k == r.key)) {
    // Bodies may still point at the old shape until they are rebuilt, so it is kept until the end
    // of syncStructure.
    if (r.shape) graveyard.push_back(std::move(r.shape));
    buildShape(r, k);
    r.key = k;
  }
  r.chain.clear();
  BodyRec* body = nullptr;
  for (Object* x = o; x; x = x->parent()) {
    // The path is stored up to and including the body's object, or up to the root when there is
    // none. chainValid compares it later to detect a change of parent.
    r.chain.push_back(x);
    auto it = bodyByObject.find(x);
    if (it != bodyByObject.end() && it->second->live) {
      body = it->second;
      break;
    }
  }
  r.needsResolve = false;
  r.posed = false;
  r.moved = true;
  // Without a shape there is nothing to place in the world, and the record stays unattached.
  if (!r.shape) return;
  r.body = body;
  if (body && !r.trigger && !isConcaveMesh(c)) {
    r.part = static_cast<int>(body->parts.size());
    body->parts.push_back(&r);
    body->dirty = true;
    return;
  }
  if (body) {
    body->followers.push_back(&r);
    if (!r.trigger && body->rb && !body->rb->isKinematic)
      spdlog::warn("non-convex mesh on '{}' follows its moving body without shaping it", o->name);
  }
  addStandalone(r);
}

void Physics::Impl::addStandalone(ColliderRec& r) {
  if (!r.object) r.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *r.object;
  o.setCollisionShape(r.shape->shape.get());
  o.setUserPointer(&r);
  o.setUserIndex(kStandalone);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // A trigger is still reported by Bullet but pushes nothing, thanks to the no-response flag.
  o.setCollisionFlags(flags);
  o.setFriction(r.collider->material.friction);
  o.setRestitution(r.collider->material.bounciness);
  // The pose is forced in before the object is added, so its first bounds are computed in the
  // right place.
  pushStandalonePose(r, true);
  dyn.addCollisionObject(&o, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
  r.inWorld = true;
}

void Physics::Impl::pushStandalonePose(ColliderRec& r, bool force) {
  const Object* o = r.collider->object();
  const vec3 p = o->transformPoint(r.collider->center);
  const quat q = o->rotation();
  // Exact comparison is enough here, since an object that did not move gives the same numbers
  // again.
  if (!force && r.posed && p == r.pos && q == r.rot) return;
  r.pos = p;
  r.rot = q;
  r.posed = true;
  const btTransform t(toBt(q), toBt(p));
  r.object->setWorldTransform(t);
  r.object->setInterpolationWorldTransform(t);
  // Before the object is in the world it has no broadphase entry to update; adding it computes the
  // bounds.
  if (r.inWorld) dyn.updateSingleAabb(r.object.get());
}

namespace {
// A part's pose in its body's frame (position and rotation of the body object, no scale).
void partPose(const ColliderRec& r, const Object* bo, const vec3& bp, const quat& inv, vec3& p,
              quat& q) {
  const Collider& c = *r.collider;
  const Object* o = c.object();
  // On the body's own object the pose needs no trip through world space. The rotation is exactly
  // identity, which lets rebuildBody use the bare shape.
  if (o == bo) {
    p = o->lossyScale() * c.center;
    q = quat(1, 0, 0, 0);
    return;
  }
  // World pose taken back into the body's frame. Scale is already in the offset, because the
  // inverse undoes position and rotation but not scale.
  p = inv * (o->transformPoint(c.center) - bp);
  q = glm::normalize(inv * o->rotation());
}
}  // namespace

// Followers are filtered by their body's state: a solid one may meet static shapes only while the
// body is not kinematic. Their pairs must be found again whenever the body is rebuilt or switches.
void Physics::Impl::refreshProxies(BodyRec& b) {
  for (ColliderRec* f : b.followers)
    if (f->inWorld) dyn.refreshBroadphaseProxy(f->object.get());
}

// Pairs are decided by our filter alone; the group bits only steer Bullet's sweeps for fast
// bodies, which look for static and kinematic shapes (walls, targets) and not for each other, so
// a burst of debris does not sweep against itself.
void Physics::Impl::addBodyToWorld(BodyRec& b) {
  // Fast small bodies (bullets) sweep instead of tunnelling; Bullet sweeps convex shapes only.
  btRigidBody& body = *b.body;
  if (!b.kinematic && b.single && body.getCollisionShape()->isConvex()) {
    // Sweeping starts once a step moves the body further than its smallest half extent. With 0.1,
    // a bullet that moves 0.5 in a step is swept with a sphere of radius 0.08.
    const float rad = b.parts[0]->shape->minHalfExtent;
    body.setCcdMotionThreshold(rad);
    body.setCcdSweptSphereRadius(rad * 0.8f);
  } else {
    // Zero turns sweeping off, which matters when a body that used to be single gains parts.
    body.setCcdMotionThreshold(0);
  }
  const int group =
      b.kinematic ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter;
  const int mask = b.kinematic
                       ? btBroadphaseProxy::AllFilter
                       : btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter;
  dyn.addRigidBody(&body, group, mask);
}

// Puts a body's parts, mass and pose into Bullet afresh. The body leaves the world first and is
// added again at the end, so Bullet never steps with a half-changed shape. Velocities come from
// the Rigidbody, so a moving body keeps moving through a rebuild.
void Physics::Impl::rebuildBody(BodyRec& b) {
  b.dirty = false;
  Rigidbody& rb = *b.rb;
  const Object* bo = rb.object();
  if (b.inWorld) {
    dyn.removeRigidBody(b.body.get());
    b.inWorld = false;
  }
  const vec3 bp = bo->position();
  const quat br = bo->rotation();
  const quat inv = glm::conjugate(br);
  float wsum = 0;
  vec3 csum(0);
  float friction = 0, bounce = 0;
  for (size_t i = 0; i < b.parts.size(); ++i) {
    ColliderRec& r = *b.parts[i];
    r.part = static_cast<int>(i);
    partPose(r, bo, bp, inv, r.pos, r.rot);
    r.posed = true;
    // Parts count by volume: volumes 1 and 3 at x = 0 and x = 4 put the centre of mass at x = 3.
    // The lower limit avoids dividing by zero for flat or empty shapes.
    const float w = std::max(r.shape->volume, 1e-9f);
    csum += r.pos * w;
    wsum += w;
    friction += r.collider->material.friction;
    bounce += r.collider->material.bounciness;
  }
  b.com = b.parts.empty() ? vec3(0) : csum / wsum;
  // One part that is not turned against its object can be used without a compound. The limit on w
  // allows a turn of about 0.16 degrees.
  b.single = b.parts.size() == 1 && std::abs(b.parts[0]->rot.w) >= 1.0f - 1e-6f;

  std::unique_ptr<btCompoundShape> compound;
  btCollisionShape* shape = nullptr;
  if (b.parts.empty()) {
    // Bullet needs a shape even for a body without colliders; the empty one lets it fall and take
    // forces while it meets nothing.
    if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
    shape = b.empty.get();
  } else if (b.single) {
    // The bare shape is centred on its own origin, so the body's origin has to be put exactly at
    // the part's position.
    b.com = b.parts[0]->pos;
    shape = b.parts[0]->shape->shape.get();
  } else {
    // Children are placed relative to the centre of mass, because Bullet rotates a body about its
    // origin. Their order is that of parts, on which recFor relies.
    compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.parts.size()));
    for (ColliderRec* r : b.parts)
      compound->addChildShape(btTransform(toBt(r->rot), toBt(r->pos - b.com)),
                              r->shape->shape.get());
    shape = compound.get();
  }

  const float m = std::max(rb.mass, 1e-6f);
  btVector3 inertia(0, 0, 0);
  if (!b.parts.empty()) shape->calculateLocalInertia(m, inertia);
  b.inertia = inertia;
  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo ci(m, nullptr, shape, inertia);
    b.body = std::make_unique<btRigidBody>(ci);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBody);
  } else {
    b.body->setCollisionShape(shape);
  }
  // The old compound is released only now, when the Bullet body no longer points at it.
  b.compound = std::move(compound);
  if (!b.parts.empty()) {
    b.body->setFriction(friction / static_cast<float>(b.parts.size()));
    b.body->setRestitution(bounce / static_cast<float>(b.parts.size()));
  }
  b.drag = b.angularDrag = -1;  // force the settings through
  if (rb.isKinematic && !b.kinematic) {
    Access::velocity(rb) = vec3(0);
    Access::angularVelocity(rb) = vec3(0);
  }
  b.kinematic = rb.isKinematic;
  applySettings(b);

  const btTransform t(toBt(br), toBt(bp + br * b.com));
  b.body->setCenterOfMassTransform(t);
  b.body->setInterpolationWorldTransform(t);
  // Remembered so that syncTransforms does not take this pose for a move by game code.
  b.writtenPos = bp;
  b.writtenRot = br;
  if (!b.kinematic) {
    b.body->setLinearVelocity(toBt(Access::velocity(rb)));
    b.body->setAngularVelocity(toBt(Access::angularVelocity(rb)));
    // Mirrors hold the last velocity exchanged with Bullet; applyForces treats a difference as a
    // write by game code.
    b.mirroredVel = Access::velocity(rb);
    b.mirroredAngVel = Access::angularVelocity(rb);
  }
  b.body->setInterpolationLinearVelocity(b.body->getLinearVelocity());
  b.body->setInterpolationAngularVelocity(b.body->getAngularVelocity());
  addBodyToWorld(b);
  b.inWorld = true;
  if (!b.kinematic) b.body->activate(true);
  refreshProxies(b);
}

// Passes on changes in mass, gravity, damping and kinematic state, and returns early when nothing
// differs from the values last applied. Damping is turned from a rate into the share lost per
// second: drag 1 with a step of 0.02 s multiplies the speed by e^-0.02, about 0.98.
void Physics::Impl::applySettings(BodyRec& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  const bool kin = rb.isKinematic;
  const float m = std::max(rb.mass, 1e-6f);
  const bool toggled = kin != b.kinematic;
  if (!toggled && m == b.mass && rb.useGravity == b.gravity && rb.drag == b.drag &&
      rb.angularDrag == b.angularDrag)
    return;
  // The filter group and the pairs depend on the kinematic state, so a switch takes the body out
  // before its flags change and adds it again below.
  const bool readd = b.inWorld && toggled;
  if (readd) dyn.removeRigidBody(&body);
  if (kin) {
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    // Keeps Bullet from putting the body to sleep while its object stands still.
    body.forceActivationState(DISABLE_DEACTIVATION);
    if (toggled) {
      Access::velocity(rb) = vec3(0);
      Access::angularVelocity(rb) = vec3(0);
    }
  } else {
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // A switch from kinematic needs this as well, since mass and inertia were set to zero for that
    // state.
    if (m != b.mass || toggled) {
      btVector3 inertia(0, 0, 0);
      if (!b.parts.empty()) body.getCollisionShape()->calculateLocalInertia(m, inertia);
      b.inertia = inertia;
    }
    body.setMassProps(m, b.inertia);
    body.updateInertiaTensor();
    if (toggled) {
      // Forced, because an ordinary state change cannot leave the no-sleep state of a kinematic
      // body.
      body.forceActivationState(ACTIVE_TAG);
      body.setDeactivationTime(0);
      body.setLinearVelocity(toBt(Access::velocity(rb)));
      body.setAngularVelocity(toBt(Access::angularVelocity(rb)));
      b.mirroredVel = Access::velocity(rb);
      b.mirroredAngVel = Access::angularVelocity(rb);
    }
  }
  if (kin || !rb.useGravity) {
    // Without the flag, Bullet would give the body world gravity again whenever it is added or the
    // world's gravity is set.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  } else {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(gravity);
  }
  // Damping per second as a factor per step: v *= (1 - d)^step.
  body.setDamping(1.0f - std::exp(-std::max(0.0f, rb.drag)),
                  1.0f - std::exp(-std::max(0.0f, rb.angularDrag)));
  b.kinematic = kin;
  b.mass = m;
  b.gravity = rb.useGravity;
  b.drag = rb.drag;
  b.angularDrag = rb.angularDrag;
  if (readd) {
    addBodyToWorld(b);
    if (!kin) body.activate(true);
    refreshProxies(b);
  }
}

// Brings Bullet in line with the records. Colliders are resolved first, since that decides which
// bodies are dirty; then dead bodies leave, dirty ones are rebuilt, and only after that are dead
// records and old shapes freed. During a dispatch it does nothing and leaves the flag set, because
// the pairs being delivered point at records.
void Physics::Impl::syncStructure() {
  if (!structureDirty || dispatchDepth > 0) return;
  structureDirty = false;
  for (size_t i = 0; i < colliders.size(); ++i) {
    ColliderRec& r = *colliders[i];
    if (!r.live)
      detach(r);
    else if (r.needsResolve)
      resolve(r);
  }
  for (auto& b : bodies)
    if (!b->live && b->inWorld) {
      dyn.removeRigidBody(b->body.get());
      b->inWorld = false;
    }
  for (auto& b : bodies)
    if (b->live && b->dirty) rebuildBody(*b);
  colliders.erase(std::remove_if(colliders.begin(), colliders.end(),
                                 [](const std::unique_ptr<ColliderRec>& r) { return !r->live; }),
                  colliders.end());
  const size_t before = bodies.size();
  bodies.erase(std::remove_if(bodies.begin(), bodies.end(),
                              [](const std::unique_ptr<BodyRec>& b) { return !b->live; }),
               bodies.end());
  if (bodies.size() != before) orderDirty = true;
  // Every body that used one of these shapes has been rebuilt by now.
  graveyard.clear();
  if (orderDirty) {
    orderDirty = false;
    bodyOrder.clear();
    // Bodies are sorted by depth, parents before children. writeBack depends on it: moving a
    // parent object carries its children along, so a child's own pose has to be written
    // afterwards.
    for (auto& b : bodies) {
      b->depth = 0;
      for (const Object* x = b->rb->object()->parent(); x; x = x->parent()) ++b->depth;
      bodyOrder.push_back(b.get());
    }
    std::stable_sort(bodyOrder.begin(), bodyOrder.end(),
                     [](const BodyRec* x, const BodyRec* y) { return x->depth < y->depth; });
  }
}

// Tells whether the path from the collider up to its body, or to the root, is still the one
// resolve saw. A collider without a body must reach the root, otherwise it has gained a new parent
// above the old end.
bool Physics::Impl::chainValid(const ColliderRec& r) const {
  const Object* x = r.collider->object();
  for (const Object* c : r.chain) {
    if (x != c) return false;
    x = x->parent();
  }
  return r.body || x == nullptr;
}

// ---------------------------------------------------------------------------------------------
// Each step

void Physics::Impl::syncTransforms() {
  // The console may have flipped "enabled" on a switched-off collider.
  for (size_t i = 0; i < disabled.size();) {
    Collider* c = disabled[i];
    if (Access::enabledField(*c)) {
      // Taken off the list before the call, since enabling runs addCollider, which edits the same
      // list. The index stays put because the next entry has moved into this place.
      disabled.erase(disabled.begin() + static_cast<long>(i));
      c->setEnabled(true);
    } else {
      ++i;
    }
  }
  ++dispatchDepth;  // exits from switching colliders off go out after this loop
  for (size_t i = 0; i < colliders.size(); ++i) {
    ColliderRec* r = colliders[i].get();
    if (!r->live) continue;
    Collider& c = *r->collider;
    if (!Access::enabledField(c)) {
      // Runs onDisable and through it removeCollider, which marks the record dead but leaves it in
      // the list, so the loop can go on.
      c.setEnabled(false);
      continue;
    }
    if (r->needsResolve) {
      structureDirty = true;
      continue;
    }
    if (!chainValid(*r) || c.isTrigger != r->trigger) {
      // Marked here and resolved after the loop, so the list of records and the Bullet world
      // change in one pass.
      r->needsResolve = true;
      structureDirty = true;
      continue;
    }
    // Most colliders sit still: an unchanged world matrix and settings mean nothing to do.
    const mat4& m = c.object()->localToWorld();
    const RawParams raw = rawParamsOf(c);
    if (!(m == r->matrix) || !(raw == r->raw)) {
      r->matrix = m;
      r->raw = raw;
      r->moved = true;
      // A plain move is covered by the new pose; a different key means the shape itself has to be
      // built again.
      if (!(shapeKeyOf(c) == r->key)) {
        r->needsResolve = true;
        structureDirty = true;
        continue;
      }
    }
    if (r->part < 0 && r->inWorld &&
        (r->object->getFriction() != c.material.friction ||
         r->object->getRestitution() != c.material.bounciness)) {
      r->object->setFriction(c.material.friction);
      r->object->setRestitution(c.material.bounciness);
    }
    const int layer = c.object()->layer;
    if (layer != r->layer) {
      r->layer = layer;
      // A part has no Bullet object of its own, so the pairs of its whole body are found again.
      if (r->part < 0) {
        if (r->inWorld) dyn.refreshBroadphaseProxy(r->object.get());
      } else if (r->body->inWorld) {
        dyn.refreshBroadphaseProxy(r->body->body.get());
      }
    }
  }
  --dispatchDepth;
  flushExits();
  syncStructure();

  for (auto& up : colliders) {
    ColliderRec& r = *up;
    if (!r.live || !r.inWorld) continue;
    if (r.moved) pushStandalonePose(r, false);
    // A static shape that stayed put sleeps, so Bullet skips refitting it every step; pairs
    // with it still run while the other side is awake, and a sleeping pair keeps its contacts.
    const int want = r.moved ? ACTIVE_TAG : ISLAND_SLEEPING;
    if (r.object->getActivationState() != want) r.object->forceActivationState(want);
    r.moved = false;
  }
  for (BodyRec* b : bodyOrder) {
    if (!b->live || !b->inWorld) continue;
    // Settings go first: a switch between kinematic and dynamic decides how the pose is passed on
    // below.
    applySettings(*b);
    const Object* bo = b->rb->object();
    const vec3 bp = bo->position();
    const quat br = bo->rotation();
    const btTransform t(toBt(br), toBt(bp + br * b->com));
    if (b->kinematic) {
      // Bullet derives the kinematic velocity from the last pose to this one.
      b->body->setWorldTransform(t);
      b->writtenPos = bp;
      b->writtenRot = br;
    } else if (bp != b->writtenPos || br != b->writtenRot) {
      // Moved by game code: teleport, keeping the velocity.
      b->body->setCenterOfMassTransform(t);
      b->body->setInterpolationWorldTransform(t);
      b->body->activate(true);
      b->writtenPos = bp;
      b->writtenRot = br;
    }
    // Parts that moved within the body.
    const quat inv = glm::conjugate(br);
    bool moved = false;
    for (ColliderRec* r : b->parts) {
      if (!r->live) continue;  // dropped at the next structure pass
      vec3 p;
      quat q;
      partPose(*r, bo, bp, inv, p, q);
      // Small rounding differences appear when a body moves, and are ignored so that they do not
      // cause constant updates.
      if (nearlySame(p, q, r->pos, r->rot)) continue;
      // A single part defines the body's origin and has no compound to adjust, so moving it needs
      // a rebuild.
      if (b->single) {
        b->dirty = true;
        structureDirty = true;
        break;
      }
      r->pos = p;
      r->rot = q;
      // The centre of mass stays where the last rebuild put it. Bounds are left alone here and
      // computed once after all parts.
      b->compound->updateChildTransform(r->part, btTransform(toBt(q), toBt(p - b->com)), false);
      moved = true;
    }
    if (moved) b->compound->recalculateLocalAabb();
  }
  // Rebuilds single bodies whose part moved, so that the coming step already uses the new
  // position.
  if (structureDirty) syncStructure();
  aabbsStale = true;
}

// Passes to Bullet what game code asked for since the last step. Velocity writes come first, then
// summed forces, then the sleep request, so a force adds to a velocity set in the same step and a
// sleep cancels both. A kinematic body drops forces and requests instead of saving them for later.
void Physics::Impl::applyForces(BodyRec& b, float dt) {
  Rigidbody& rb = *b.rb;
  Access::Pending& pd = Access::pending(rb);
  auto& sleepReq = Access::sleepRequest(rb);
  btRigidBody& body = *b.body;
  if (b.kinematic) {
    pd = {};
    sleepReq = Access::SleepRequest::None;
    return;
  }
  const vec3 v = Access::velocity(rb);
  // Equal values mean game code did not write the field. Setting it regardless would wake a
  // sleeping body in every step.
  if (v != b.mirroredVel) {
    body.setLinearVelocity(toBt(v));
    b.mirroredVel = v;
    body.activate(true);
  }
  const vec3 w = Access::angularVelocity(rb);
  if (w != b.mirroredAngVel) {
    body.setAngularVelocity(toBt(w));
    b.mirroredAngVel = w;
    body.activate(true);
  }
  if (pd.any) {
    const float m = b.mass;
    // Forces and accelerations act over the step, impulses and velocity changes at once; forces
    // and impulses are divided by mass. A force of 30 on mass 3 for 0.02 s adds 0.2.
    const vec3 dv = pd.force * dt / m + pd.accel * dt + pd.impulse / m + pd.dv;
    body.setLinearVelocity(body.getLinearVelocity() + toBt(dv));
    // Torque and angular impulse go through the world inertia tensor, while the other two modes
    // ignore how heavy the body is.
    const btVector3 dw = body.getInvInertiaTensorWorld() * toBt(pd.torque * dt + pd.angImpulse) +
                         toBt(pd.angAccel * dt + pd.dw);
    body.setAngularVelocity(body.getAngularVelocity() + dw);
    body.activate(true);
    pd = {};
  }
  if (sleepReq == Access::SleepRequest::Sleep) {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setActivationState(ISLAND_SLEEPING);
  } else if (sleepReq == Access::SleepRequest::Wake) {
    body.activate(true);
  }
  sleepReq = Access::SleepRequest::None;
  // Kept for collision events, which report the speed before the solver changed it.
  b.preStepVel = toGlm(body.getLinearVelocity());
}

void Physics::Impl::writeBack() {
  for (BodyRec* b : bodyOrder) {
    if (!b->live || !b->inWorld || b->kinematic) continue;
    btRigidBody& body = *b->body;
    Rigidbody& rb = *b->rb;
    // Sleeping bodies have not moved, so their objects are left untouched and gather no rounding
    // errors.
    if (body.isActive()) {
      const btTransform& t = body.getCenterOfMassTransform();
      const quat q = toGlm(t.getRotation());
      Object* bo = rb.object();
      // Bullet's origin is the centre of mass, so the turned offset is taken off again to get the
      // object's position.
      bo->setPosition(toGlm(t.getOrigin()) - q * b->com);
      bo->setRotation(q);
      // Read back from the object, not taken from Bullet, because going through a parent's
      // transform can round the value. syncTransforms compares exactly and would otherwise see a
      // teleport.
      b->writtenPos = bo->position();
      b->writtenRot = bo->rotation();
    }
    b->mirroredVel = Access::velocity(rb) = toGlm(body.getLinearVelocity());
    b->mirroredAngVel = Access::angularVelocity(rb) = toGlm(body.getAngularVelocity());
  }
}

// The order matters: forces need bodies that are in step with their objects, and events are sent
// last so that handlers see the new poses and velocities.
void Physics::Impl::step(float dt) {
  syncTransforms();
  for (BodyRec* b : bodyOrder) {
    if (b->live && b->inWorld) applyForces(*b, dt);
  }
  // With zero substeps Bullet makes one step of exactly dt and keeps no remainder; the caller is
  // responsible for fixed step lengths.
  dyn.stepSimulation(dt, 0, dt);
  writeBack();
  aabbsStale = true;
  collectPairs();
  diffAndDispatch();
}

void Physics::simulate(World&, float step) {
  if (step > 0) impl_->step(step);
}

void Physics::syncTransforms() { impl_->syncTransforms(); }

// ---------------------------------------------------------------------------------------------
// Events

void Physics::Impl::collectPairs() {
  // Turns Bullet's contact points into one entry per pair of colliders, sorted by key. A contact
  // manifold belongs to two whole objects, so for compounds it can hold points of several pairs.
  cur.clear();
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int np = m->getNumContacts();
    if (np == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    const ColliderRec* lastA = nullptr;
    const ColliderRec* lastB = nullptr;
    bool swapped = false;
    for (int j = 0; j < np; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      ColliderRec* r0 = recFor(o0, pt.m_index0);
      ColliderRec* r1 = recFor(o1, pt.m_index1);
      if (!r0 || !r1 || r0 == r1) continue;
      const float d = pt.getDistance();
      const bool trig = r0->trigger || r1->trigger;
      // Bullet also reports points that are merely close; a trigger counts only real overlap.
      if (trig && d > 0) continue;
      // Points in a row for the same two colliders extend the last entry. If the pair comes up
      // again later, the merge below joins the entries.
      if (r0 != lastA || r1 != lastB) {
        if (!pairAllowed(r0, r1)) continue;
        lastA = r0;
        lastB = r1;
        swapped = r0->serial > r1->serial;
        Pair& e = cur.emplace_back();
        e.a = swapped ? r1 : r0;
        e.b = swapped ? r0 : r1;
        // The lower serial goes into the high half, so a pair has the same key whichever way
        // Bullet orders it. Serials 3 and 7 give 3 * 2^32 + 7.
        e.key = (static_cast<uint64_t>(e.a->serial) << 32) | e.b->serial;
        e.trigger = trig;
        e.minDist = d;
      }
      Pair& e = cur.back();
      e.minDist = std::min(e.minDist, d);
      if (!trig && e.contactCount < 4) {
        ContactPoint& cp = e.contacts[static_cast<size_t>(e.contactCount++)];
        cp.point = (toGlm(pt.getPositionWorldOnA()) + toGlm(pt.getPositionWorldOnB())) * 0.5f;
        const vec3 nb = toGlm(pt.m_normalWorldOnB);  // from body1 towards body0
        // Stored so that the normal points from b towards a, even when the two were swapped.
        cp.normal = swapped ? -nb : nb;
        cp.separation = d;
      }
    }
  }
  // Sort by key through a small index (pairs are big), merging pairs that several manifolds
  // report.
  order.clear();
  for (size_t i = 0; i < cur.size(); ++i) order.emplace_back(cur[i].key, static_cast<uint32_t>(i));
  std::sort(order.begin(), order.end());
  merged.clear();
  for (const auto& [key, i] : order) {
    const Pair& src = cur[i];
    // Equal keys are neighbours after the sort. The smallest distance is kept and contacts are
    // added up to the limit of four.
    if (!merged.empty() && merged.back().key == key) {
      Pair& d = merged.back();
      d.minDist = std::min(d.minDist, src.minDist);
      for (int k = 0; k < src.contactCount && d.contactCount < 4; ++k)
        d.contacts[static_cast<size_t>(d.contactCount++)] = src.contacts[static_cast<size_t>(k)];
      continue;
    }
    merged.push_back(src);
  }
  std::swap(cur, merged);
  // Components and objects are copied into the pair because a record loses its collider on
  // removal, while the exit call still has to name both sides.
  for (Pair& e : cur) {
    e.ca = e.a->collider;
    e.cb = e.b->collider;
    e.rbA = e.a->body ? e.a->body->rb : nullptr;
    e.rbB = e.b->body ? e.b->body->rb : nullptr;
    e.bodyA = e.rbA ? e.rbA->object() : nullptr;
    e.bodyB = e.rbB ? e.rbB->object() : nullptr;
    // Static and kinematic sides count as standing still in the reported relative velocity.
    e.velA = e.a->body && !e.a->body->kinematic ? e.a->body->preStepVel : vec3(0);
    e.velB = e.b->body && !e.b->body->kinematic ? e.b->body->preStepVel : vec3(0);
  }
}

// Walks two lists sorted by key side by side: a key found only in cur is a new pair, one found
// only in prev has ended, and one in both goes on. The new list is complete and in place before
// the first handler runs, so handlers that remove colliders mark pairs in the current state.
void Physics::Impl::diffAndDispatch() {
  compactPrev();
  next.clear();
  size_t i = 0, j = 0;
  while (i < cur.size() || j < prev.size()) {
    if (j >= prev.size() || (i < cur.size() && cur[i].key < prev[j].key)) {
      Pair& e = cur[i++];
      // A solid pair 0.01 apart may already have contact points but does not enter yet. It is left
      // out of the list and so tested again as new in the next step.
      if (e.trigger || e.minDist <= kTouchSlop) {
        e.isNew = true;
        e.delivered = false;
        next.push_back(e);
      }
    } else if (i >= cur.size() || prev[j].key < cur[i].key) {
      const Pair& p = prev[j++];
      // Solid pairs end without a call, and a trigger exit is sent only where an enter went out.
      if (p.trigger && p.delivered) exits.push_back(p);
    } else {
      Pair& e = cur[i++];
      const Pair& p = prev[j++];
      // The trigger flag can change while both serials stay the same. The old contact then ends
      // and a new one begins under the same key.
      if (e.trigger != p.trigger) {
        if (p.trigger && p.delivered) exits.push_back(p);
        if (e.trigger || e.minDist <= kTouchSlop) {
          e.isNew = true;
          e.delivered = false;
          next.push_back(e);
        }
      } else {
        // No distance test here: a pair already in the list stays for as long as Bullet reports
        // points for it.
        e.isNew = false;
        e.delivered = p.delivered;
        next.push_back(e);
      }
    }
  }
  std::swap(prev, next);

  ++dispatchDepth;
  size_t x = 0;
  auto flush = [&] {
    while (x < exits.size()) {
      // Copied, because a handler may queue further exits and so move the vector's storage.
      const Pair p = exits[x++];
      deliverTrigger(kExit, p.ca, p.bodyA, p.cb);
      deliverTrigger(kExit, p.cb, p.bodyB, p.ca);
    }
  };
  flush();
  // The size cannot change during the loop: compactPrev does nothing while dispatchDepth is
  // raised, and removals just set the dead flag.
  for (size_t k = 0; k < prev.size(); ++k) {
    if (prev[k].dead) continue;
    if (prev[k].trigger) {
      const int kind = prev[k].isNew ? kEnter : kStay;
      // Set before the call, so that an exit is queued if the handler itself removes one of the
      // two colliders.
      prev[k].delivered = true;
      deliverTrigger(kind, prev[k].ca, prev[k].bodyA, prev[k].cb);
      if (!prev[k].dead) deliverTrigger(kind, prev[k].cb, prev[k].bodyB, prev[k].ca);
    } else if (prev[k].isNew) {
      prev[k].delivered = true;
      deliverCollision(prev[k], true);
      if (!prev[k].dead) deliverCollision(prev[k], false);
    }
    // Exits caused by the handlers just run go out before the next pair is looked at.
    flush();
  }
  --dispatchDepth;
  exits.clear();
  compactPrev();
}

// Ends the contacts of a collider that is being removed. Dead pairs are passed over, so removing
// the second collider of a pair does not send its exit twice.
void Physics::Impl::endPairsOf(ColliderRec* r) {
  bool any = false;
  for (Pair& p : prev) {
    if (p.dead || (p.a != r && p.b != r)) continue;
    p.dead = true;
    any = true;
    if (p.trigger && p.delivered) exits.push_back(p);
  }
  if (any) flushExits();
}

void Physics::Impl::flushExits() {
  // Inside a dispatch the running loop delivers them.
  if (dispatchDepth > 0) return;
  ++dispatchDepth;
  // The size is read anew each time round, since exit handlers may remove more colliders and add
  // to this list.
  for (size_t x = 0; x < exits.size();) {
    const Pair p = exits[x++];
    deliverTrigger(kExit, p.ca, p.bodyA, p.cb);
    deliverTrigger(kExit, p.cb, p.bodyB, p.ca);
  }
  exits.clear();
  --dispatchDepth;
  compactPrev();
}

void Physics::Impl::compactPrev() {
  // Loops further up the call stack hold indices into the list, so it may shrink only when no
  // dispatch is running.
  if (dispatchDepth > 0) return;
  std::erase_if(prev, [](const Pair& p) { return p.dead; });
}

namespace {
template <class F>
void toComponents(Object* o, F&& f) {
  // An object being destroyed hears nothing, even while its components die one by one.
  if (!o || !o->alive() || o->destroyed()) return;
  // By index: a handler may add components.
  for (size_t i = 0; i < o->components().size(); ++i) {
    // Fetched anew for each index, because adding a component may move the list. The enabled test
    // comes right before the call, so an earlier handler can still silence a later component.
    Component* c = o->components()[i].get();
    if (c->isActiveAndEnabled()) f(*c);
  }
}
}  // namespace

void Physics::Impl::deliverTrigger(int kind, Collider* self, Object* selfBody, Collider* other) {
  auto call = [&](Component& c) {
    if (kind == kEnter)
      c.onTriggerEnter(*other);
    else if (kind == kStay)
      c.onTriggerStay(*other);
    else
      c.onTriggerExit(*other);
  };
  Object* o = self->object();
  toComponents(o, call);
  // The body's object hears about its colliders too; the comparison avoids calling it twice when
  // the collider sits on the same object.
  if (selfBody && selfBody != o) toComponents(selfBody, call);
}

// Builds the event as one side sees it. Pairs are stored from a's view, so for b the two colliders
// change places and the normals are turned round; the relative velocity is always that of the
// other side minus its own.
void Physics::Impl::deliverCollision(const Pair& p, bool toA) {
  Collision col;
  Collider* self = toA ? p.ca : p.cb;
  Collider* other = toA ? p.cb : p.ca;
  col.collider = other;
  col.object = other->object();
  col.rigidbody = toA ? p.rbB : p.rbA;
  col.relativeVelocity = toA ? p.velB - p.velA : p.velA - p.velB;
  col.contactCount = p.contactCount;
  for (int k = 0; k < p.contactCount; ++k) {
    ContactPoint cp = p.contacts[static_cast<size_t>(k)];
    if (!toA) cp.normal = -cp.normal;
    cp.thisCollider = self;
    cp.otherCollider = other;
    col.contacts[static_cast<size_t>(k)] = cp;
  }
  Object* o = self->object();
  Object* body = toA ? p.bodyA : p.bodyB;
  auto call = [&](Component& c) { c.onCollisionEnter(col); };
  toComponents(o, call);
  if (body && body != o) toComponents(body, call);
}

// ---------------------------------------------------------------------------------------------
// Rays

namespace {

// Collects ray hits by layer mask, skipping triggers. It either keeps the nearest hit or, when all
// is set, appends each accepted one.
struct RayCallback : btCollisionWorld::RayResultCallback {
  const Physics::Impl& im;
  uint32_t mask;
  vec3 from, dir;
  float length;
  std::vector<RaycastHit>* all = nullptr;
  RaycastHit best;
  bool found = false;

  RayCallback(const Physics::Impl& i, uint32_t m, const vec3& f, const vec3& d, float len)
      : im(i), mask(m), from(f), dir(d), length(len) {}

  bool layerOk(int layer) const { return (mask >> (static_cast<unsigned>(layer) & 31u)) & 1u; }

  // Replaces Bullet's test of group bits, which serve the sweeps and would hide objects here. A
  // body passes if one live part is on a wanted layer; the exact part is checked once it is hit.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == kStandalone) {
      const auto* r = static_cast<const ColliderRec*>(o->getUserPointer());
      return r->live && !r->trigger && layerOk(r->layer);
    }
    if (o->getUserIndex() == kBody) {
      for (const ColliderRec* p : static_cast<const BodyRec*>(o->getUserPointer())->parts)
        if (p->live && layerOk(p->layer)) return true;
    }
    return false;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& rr, bool normalInWorld) override {
    // For a compound, Bullet stores the child index in the field named for triangles; -1 stands
    // for a shape that gave no details.
    const int index = rr.m_localShapeInfo ? rr.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderRec* r = im.recFor(rr.m_collisionObject, index);
    // Returning the unchanged fraction discards the hit, so the ray goes on to whatever lies
    // behind.
    if (!r || !r->live || r->trigger || !layerOk(r->layer)) return m_closestHitFraction;
    RaycastHit h;
    h.distance = rr.m_hitFraction * length;
    h.point = from + dir * h.distance;
    btVector3 nrm =
        normalInWorld ? rr.m_hitNormalLocal
                      : rr.m_collisionObject->getWorldTransform().getBasis() * rr.m_hitNormalLocal;
    if (nrm.length2() > 0) nrm.normalize();
    h.normal = toGlm(nrm);
    h.collider = r->collider;
    h.object = r->collider->object();
    h.rigidbody = r->body ? r->body->rb : nullptr;
    if (all) {
      all->push_back(h);
      // The limit stays as it was, so hits further along are still reported.
      return m_closestHitFraction;
    }
    if (!found || rr.m_hitFraction < m_closestHitFraction) {
      best = h;
      found = true;
      // Shortening the limit lets Bullet skip everything behind this hit.
      m_closestHitFraction = rr.m_hitFraction;
      m_collisionObject = rr.m_collisionObject;
    }
    return m_closestHitFraction;
  }
};

}  // namespace

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float maxDistance, uint32_t mask) {
  Impl& im = *impl_;
  // Takes in colliders and bodies added or removed since the last step. Poses are not copied, so
  // objects moved since then are still hit at their old place unless syncTransforms has been
  // called.
  im.syncStructure();
  // Bounds are refreshed once after a change and then shared by all rays up to the next one.
  if (im.aabbsStale) {
    im.dyn.updateAabbs();
    im.aabbsStale = false;
  }
  const float len = std::min(maxDistance, kMaxRayDistance);
  const float dl = glm::length(ray.direction);
  // Written as negations so that NaN is turned away along with zero and negative values.
  if (!(len > 0) || !(dl > 0)) return std::nullopt;
  const vec3 dir = ray.direction / dl;
  RayCallback cb(im, mask, ray.origin, dir, len);
  im.dyn.rayTest(toBt(ray.origin), toBt(ray.origin + dir * len), cb);
  if (!cb.found) return std::nullopt;
  return cb.best;
}

std::optional<RaycastHit> Physics::raycastFromCamera(const Camera& camera, const vec2& pixel,
                                                     uint32_t mask, float maxDistance) {
  return raycast(camera.screenPointToRay(pixel), maxDistance, mask);
}

size_t Physics::raycastAll(const Ray& ray, std::vector<RaycastHit>& out, float maxDistance,
                           uint32_t mask) {
  // Emptied first, so an invalid ray leaves no hits from an earlier call behind.
  out.clear();
  Impl& im = *impl_;
  im.syncStructure();
  if (im.aabbsStale) {
    im.dyn.updateAabbs();
    im.aabbsStale = false;
  }
  const float len = std::min(maxDistance, kMaxRayDistance);
  const float dl = glm::length(ray.direction);
  if (!(len > 0) || !(dl > 0)) return 0;
  const vec3 dir = ray.direction / dl;
  RayCallback cb(im, mask, ray.origin, dir, len);
  cb.all = &out;
  im.dyn.rayTest(toBt(ray.origin), toBt(ray.origin + dir * len), cb);
  // Bullet reports hits in the order it visits objects, not by distance.
  std::sort(out.begin(), out.end(),
            [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return out.size();
}

}  // namespace eng
