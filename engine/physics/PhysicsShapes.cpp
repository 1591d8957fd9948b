// Building Bullet shapes from collider settings, and the narrowphase used for trigger pairs.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <LinearMath/btConvexHullComputer.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsImpl.h"

namespace eng {

using namespace physics_detail;

namespace {

// Trigger pairs only need to know whether they overlap, not how deep: a plain GJK distance is a
// fraction of the cost of Bullet's usual penetration solve, which matters with many things
// standing inside large triggers every step.
class TriggerOverlapAlgorithm : public btCollisionAlgorithm {
 public:
  // A parent algorithm, such as the one for compound shapes, can hand in a shared manifold through
  // ci; only without one does this take its own from the dispatcher. own_ records which case
  // holds, because a borrowed manifold must be neither cleared nor released here.
  TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                          const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1)
      : btCollisionAlgorithm(ci), manifold_(ci.m_manifold) {
    if (!manifold_) {
      manifold_ = m_dispatcher->getNewManifold(w0->getCollisionObject(), w1->getCollisionObject());
      own_ = true;
    }
  }
  ~TriggerOverlapAlgorithm() override {
    if (own_ && manifold_) m_dispatcher->releaseManifold(manifold_);
  }

  void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                        const btDispatcherInfo&, btManifoldResult* out) override {
    out->setPersistentManifold(manifold_);
    // An owned manifold starts empty on each run, so a pair that has drifted apart ends up with no
    // contact points. A borrowed one may already hold points from other parts and is left as it
    // is.
    if (own_) manifold_->clearManifold();
    // The casts hold because this algorithm is registered only for spheres, boxes, capsules and
    // hulls, which are convex shapes.
    const auto* s0 = static_cast<const btConvexShape*>(w0->getCollisionShape());
    const auto* s1 = static_cast<const btConvexShape*>(w1->getCollisionShape());
    const btTransform& t0 = w0->getWorldTransform();
    const btTransform& t1 = w1->getWorldTransform();
    btVector3 guess = t1.getOrigin() - t0.getOrigin();
    // GJK needs a non-zero starting direction, and two objects with the same origin would give
    // none.
    if (guess.length2() < SIMD_EPSILON) guess.setValue(1, 0, 0);
    btGjkEpaSolver2::sResults r;
    // Distance works on the shapes without their margins.
    const bool apart = btGjkEpaSolver2::Distance(s0, t0, s1, t1, guess, r);
    // A sphere's margin is its whole radius, so two spheres of radius 0.5 with centres 0.8 apart
    // give 0.8 - 0.5 - 0.5 = -0.2, an overlap. When the shapes meet even without their margins,
    // Distance returns false and offers no depth, so a small fixed negative gap stands in.
    const btScalar gap = apart ? r.distance - s0->getMargin() - s1->getMargin() : btScalar(-1e-3);
    if (gap > 0) return;
    // Bullet wants the normal on B pointing towards A; Distance gives A minus B.
    const btVector3 n = apart && r.distance > SIMD_EPSILON ? r.normal : btVector3(0, 1, 0);
    const btVector3 at = apart ? r.witnesses[1] : t1.getOrigin();
    out->addContactPoint(n, at, std::min(gap, btScalar(0)));
  }
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    // A fraction of 1 means no impact within the step, so this pair does not cut motion short.
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& arr) override {
    // A borrowed manifold is reported by the algorithm that owns it; listing it here too would
    // count it twice.
    if (own_ && manifold_) arr.push_back(manifold_);
  }

 private:
  btPersistentManifold* manifold_;
  bool own_ = false;
};

// Picks the overlap-only algorithm when a trigger is involved, Bullet's own otherwise.
struct TriggerAwareCreateFunc : btCollisionAlgorithmCreateFunc {
  // Belongs to the collision configuration, so it is not deleted here.
  btCollisionAlgorithmCreateFunc* solid;
  explicit TriggerAwareCreateFunc(btCollisionAlgorithmCreateFunc* f) : solid(f) {}
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* w0,
                                                 const btCollisionObjectWrapper* w1) override {
    // The choice is made when the pair's algorithm is created, so an algorithm that already exists
    // does not follow a later change of the response flag.
    if (w0->getCollisionObject()->hasContactResponse() &&
        w1->getCollisionObject()->hasContactResponse())
      return solid->CreateCollisionAlgorithm(ci, w0, w1);
    // The dispatcher destroys and frees the algorithm later, so the memory has to come from its
    // allocator.
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm));
    return new (mem) TriggerOverlapAlgorithm(ci, w0, w1);
  }
};

}  // namespace

namespace physics_detail {

constexpr float kPi = 3.14159265358979f;

// The layout of dims depends on the type: full size for a box, radius in x for a sphere, radius,
// height and axis for a capsule, plain scale for a mesh. buildShape decodes the same layout, so
// the two must change together.
ShapeKey shapeKeyOf(const Collider& c) {
  ShapeKey k;
  k.type = c.shape();
  const vec3 s = glm::abs(c.object()->lossyScale());
  switch (k.type) {
    case ColliderShape::Box:
      k.dims = glm::abs(static_cast<const BoxCollider&>(c).size) * s;
      break;
    case ColliderShape::Sphere:
      k.dims = vec3(std::abs(static_cast<const SphereCollider&>(c).radius) *
                        std::max(s.x, std::max(s.y, s.z)),
                    0, 0);
      break;
    case ColliderShape::Capsule: {
      const auto& cc = static_cast<const CapsuleCollider&>(c);
      const int axis = std::clamp(cc.direction, 0, 2);
      // The radius follows the larger scale across the axis, the height the scale along it. With
      // direction 1 and scale (2, 3, 1) the radius doubles and the height triples.
      const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      k.dims = vec3(std::abs(cc.radius) * across, std::abs(cc.height) * s[axis],
                    static_cast<float>(axis));
      break;
    }
    case ColliderShape::Mesh: {
      const auto& mc = static_cast<const MeshCollider&>(c);
      k.dims = s;
      // Keys compare the pointer, not the points, so new points inside the same mesh object leave
      // the key equal.
      k.mesh = mc.mesh.get();
      k.convex = mc.convex;
      break;
    }
  }
  return k;
}

// Unlike shapeKeyOf, this leaves the scale out and takes the centre in: shifting only the centre
// changes these parameters but not the shape key.
RawParams rawParamsOf(const Collider& c) {
  RawParams p;
  p.center = c.center;
  switch (c.shape()) {
    case ColliderShape::Box:
      p.dims = static_cast<const BoxCollider&>(c).size;
      break;
    case ColliderShape::Sphere:
      p.dims.x = static_cast<const SphereCollider&>(c).radius;
      break;
    case ColliderShape::Capsule: {
      const auto& cc = static_cast<const CapsuleCollider&>(c);
      p.dims = vec3(cc.radius, cc.height, static_cast<float>(cc.direction));
      break;
    }
    case ColliderShape::Mesh: {
      const auto& mc = static_cast<const MeshCollider&>(c);
      p.mesh = mc.mesh.get();
      // The flag travels as a number, so that toggling convex alone also counts as an edit.
      p.dims.x = mc.convex ? 1.0f : 0.0f;
      break;
    }
  }
  return p;
}

// Goes by the flag, not the geometry: a cube mesh with convex off still counts as concave.
bool isConcaveMesh(const Collider& c) {
  return c.shape() == ColliderShape::Mesh && !static_cast<const MeshCollider&>(c).convex;
}

}  // namespace physics_detail

// Bullet looks algorithms up by ordered type pair, so all 4 x 4 = 16 combinations are registered.
// A compound's algorithm looks up each child by the child's own type, so body parts get here as
// well, while pairs with a triangle mesh keep Bullet's own algorithm.
void Physics::Impl::installTriggerAlgorithms() {
  const int convex[] = {SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE,
                        CONVEX_HULL_SHAPE_PROXYTYPE};
  for (int t0 : convex)
    for (int t1 : convex) {
      createFuncs.push_back(
          std::make_unique<TriggerAwareCreateFunc>(config.getCollisionAlgorithmCreateFunc(t0, t1)));
      // The dispatcher keeps a bare pointer, so createFuncs must hold the wrapper for as long as
      // pairs are created.
      dispatcher.registerCollisionCreateFunc(t0, t1, createFuncs.back().get());
    }
}

// Builds into fresh data and hands it to the record at the end. Success and failure both drop what
// r.shape held, so an old shape that Bullet still uses must be moved out before the call.
bool Physics::Impl::buildShape(ColliderRec& r, const ShapeKey& k) {
  auto sd = std::make_unique<ShapeData>();
  switch (k.type) {
    case ColliderShape::Box: {
      const vec3 half = glm::max(k.dims * 0.5f, vec3(1e-4f));
      auto box = std::make_unique<btBoxShape>(toBt(half));
      const float minHalf = std::min(half.x, std::min(half.y, half.z));
      // The margin stays within half of the thinnest half extent: a box 0.1 thick has a half
      // extent of 0.05 and gets 0.025, while a unit box gets the full 0.04.
      box->setMargin(std::min(btScalar(0.04), btScalar(minHalf * 0.5f)));
      sd->volume = k.dims.x * k.dims.y * k.dims.z;
      sd->minHalfExtent = minHalf;
      sd->shape = std::move(box);
      break;
    }
    case ColliderShape::Sphere: {
      const float rad = std::max(k.dims.x, 1e-4f);
      sd->shape = std::make_unique<btSphereShape>(rad);
      sd->volume = 4.0f / 3.0f * kPi * rad * rad * rad;
      sd->minHalfExtent = rad;
      break;
    }
    case ColliderShape::Capsule: {
      const float rad = std::max(k.dims.x, 1e-4f);
      // The collider's height runs from tip to tip, Bullet's covers only the straight middle:
      // radius 0.5 and height 3 leave 2. A height below the diameter gives 0, which is a sphere.
      const float cyl = std::max(0.0f, k.dims.y - 2 * rad);
      const int axis = static_cast<int>(k.dims.z);
      if (axis == 0)
        sd->shape = std::make_unique<btCapsuleShapeX>(rad, cyl);
      else if (axis == 2)
        sd->shape = std::make_unique<btCapsuleShapeZ>(rad, cyl);
      else
        sd->shape = std::make_unique<btCapsuleShape>(rad, cyl);
      sd->volume = kPi * rad * rad * cyl + 4.0f / 3.0f * kPi * rad * rad * rad;
      sd->minHalfExtent = rad;
      break;
    }
    case ColliderShape::Mesh: {
      const auto* mesh = static_cast<const CollisionMesh*>(k.mesh);
      // Leaving the switch without a shape leads to the warning and the false result below.
      if (!mesh || mesh->positions.empty()) break;
      vec3 lo(1e30f), hi(-1e30f);
      for (const vec3& p : mesh->positions) {
        lo = glm::min(lo, p * k.dims);
        hi = glm::max(hi, p * k.dims);
      }
      const vec3 ext = hi - lo;
      // This is the volume of the scaled bounding box, not of the mesh itself; a flat mesh gets 0.
      sd->volume = ext.x * ext.y * ext.z;
      sd->minHalfExtent = 0.5f * std::min(ext.x, std::min(ext.y, ext.z));
      if (k.convex) {
        // Bullet rounds a hull by its margin; shrink the hull by as much so the surface stays
        // where the points are.
        std::vector<float> pts;
        pts.reserve(mesh->positions.size() * 3);
        for (const vec3& p : mesh->positions) {
          pts.push_back(p.x * k.dims.x);
          pts.push_back(p.y * k.dims.y);
          pts.push_back(p.z * k.dims.z);
        }
        const float margin = std::min(0.04f, 0.2f * std::max(sd->minHalfExtent, 1e-4f));
        btConvexHullComputer hc;
        const btScalar shrunk = hc.compute(pts.data(), 3 * sizeof(float),
                                           static_cast<int>(mesh->positions.size()), margin, 0.5f);
        auto hull = std::make_unique<btConvexHullShape>();
        if (hc.vertices.size() > 0) {
          for (int i = 0; i < hc.vertices.size(); ++i) hull->addPoint(hc.vertices[i], false);
          // The computer may shrink by less than asked, so the margin is the amount it really
          // moved the faces.
          hull->setMargin(std::max(btScalar(0), shrunk));
        } else {
          for (const vec3& p : mesh->positions) hull->addPoint(toBt(p * k.dims), false);
          hull->setMargin(0.001f);
        }
        // The points were added without updating the bounds, and the bounds include the margin, so
        // this comes once, after both are set.
        hull->recalcLocalAabb();
        sd->shape = std::move(hull);
      } else {
        const size_t nv = mesh->positions.size();
        sd->verts.reserve(nv * 3);
        for (const vec3& p : mesh->positions) {
          const vec3 q = p * k.dims;
          sd->verts.push_back(q.x);
          sd->verts.push_back(q.y);
          sd->verts.push_back(q.z);
        }
        // An incomplete triangle at the end is ignored: 7 indices give 2 triangles.
        for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
          const uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
          // An index past the last vertex would make Bullet read outside verts, so the whole
          // triangle is dropped.
          if (a >= nv || b >= nv || c >= nv) continue;
          sd->tris.push_back(static_cast<int>(a));
          sd->tris.push_back(static_cast<int>(b));
          sd->tris.push_back(static_cast<int>(c));
        }
        if (sd->tris.empty()) break;
        btIndexedMesh im;
        im.m_numTriangles = static_cast<int>(sd->tris.size() / 3);
        // Bullet keeps these pointers without copying, so tris and verts must not grow or be freed
        // while the shape lives.
        im.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(sd->tris.data());
        im.m_triangleIndexStride = 3 * sizeof(int);
        im.m_numVertices = static_cast<int>(nv);
        im.m_vertexBase = reinterpret_cast<const unsigned char*>(sd->verts.data());
        im.m_vertexStride = 3 * sizeof(btScalar);
        im.m_indexType = PHY_INTEGER;
        im.m_vertexType = PHY_FLOAT;
        sd->meshArray = std::make_unique<btTriangleIndexVertexArray>();
        sd->meshArray->addIndexedMesh(im, PHY_INTEGER);
        sd->shape = std::make_unique<btBvhTriangleMeshShape>(sd->meshArray.get(), true);
      }
      break;
    }
  }
  if (!sd->shape) {
    if (r.collider)
      spdlog::warn("collider on '{}' has no usable shape", r.collider->object()->name);
    r.shape.reset();
    return false;
  }
  // Leads from a Bullet shape back to its collider's record, which must therefore keep its
  // address.
  sd->shape->setUserPointer(&r);
  r.shape = std::move(sd);
  return true;
}

}  // namespace eng
