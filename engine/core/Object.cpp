/*
 * Keeps an object's transform, its place in the tree and its active state consistent as they
 * change. Local position, rotation and scale are the stored values; the world matrix is a cache
 * that setters mark stale down the subtree and localToWorld() rebuilds on demand. An object sits
 * in its parent's child list, or in the world's root list when it has no parent, and that list has
 * to change together with the parent pointer. Active state is worked out from the top down, and
 * the world hears of a change before the children do.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace eng {

Object::Object(World& world, std::string n) : name(std::move(n)), world_(&world) {}

Object::~Object() = default;

void Object::markWorldDirty() {
  if (worldDirty_) return;  // a dirty node's descendants are dirty already
  worldDirty_ = true;
  for (Object* c : children_) c->markWorldDirty();
}

const mat4& Object::localToWorld() const {
  if (worldDirty_) {
    mat4 local = glm::mat4_cast(localRot_);
    // Scaling the three columns gives rotation times scale, so a point is scaled first, then
    // rotated, then moved.
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = vec4(localPos_, 1);
    // Fetching the parent's matrix cleans the parent too. A clean node therefore has no dirty
    // ancestor, which is what lets markWorldDirty() stop at the first dirty node.
    world_m_ = parent_ ? parent_->localToWorld() * local : local;
    worldDirty_ = false;
  }
  return world_m_;
}

void Object::setLocalPosition(const vec3& p) {
  localPos_ = p;
  markWorldDirty();
}

void Object::setLocalRotation(const quat& q) {
  localRot_ = glm::normalize(q);
  // The authored triple no longer describes this rotation, so angles are worked out from the
  // quaternion until a new triple is set.
  storedEuler_.reset();
  markWorldDirty();
}

vec3 Object::localEulerAngles() const {
  return storedEuler_ ? *storedEuler_ : quatToEuler(localRot_);
}

void Object::setLocalEulerAngles(const vec3& d) {
  localRot_ = eulerToQuat(d);
  storedEuler_ = d;
  markWorldDirty();
}

void Object::setLocalScale(const vec3& s) {
  localScale_ = s;
  markWorldDirty();
}

quat Object::rotation() const {
  quat q = localRot_;
  // Built from the rotations alone instead of being pulled out of the world matrix, where scale
  // would distort it.
  for (const Object* p = parent_; p; p = p->parent_) q = p->localRot_ * q;
  return q;
}

void Object::setRotation(const quat& q) {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Object::setPosition(const vec3& p) {
  setLocalPosition(parent_ ? vec3(parent_->worldToLocal() * vec4(p, 1)) : p);
}

vec3 Object::lossyScale() const {
  vec3 s = localScale_;
  // Multiplies per axis and ignores rotation between levels, so it is exact only while the axes
  // line up. Under a parent scaled (2, 1, 1), a child turned 90 degrees about y still reports x =
  // 2, although the stretch runs along its z.
  for (const Object* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

void Object::lookAt(const vec3& target, const vec3& worldUp) {
  const vec3 d = target - position();
  // The target is at most a millionth of a unit away, so there is no usable direction and the
  // rotation stays as it was.
  if (glm::dot(d, d) < 1e-12f) return;
  setRotation(lookRotation(d, worldUp));
}

void Object::rotate(const vec3& degrees, Space space) {
  const quat r = eulerToQuat(degrees);
  if (space == Space::Self)
    setLocalRotation(localRot_ * r);
  else
    setRotation(r * rotation());
}

void Object::rotateAround(const vec3& point, const vec3& axis, float degrees) {
  const quat r = glm::angleAxis(degrees * kDegToRad, glm::normalize(axis));
  setPosition(point + r * (position() - point));
  setRotation(r * rotation());
}

void Object::translate(const vec3& delta, Space space) {
  // Only the rotation is applied to delta, so the distance is in world units whatever the object's
  // scale.
  if (space == Space::Self)
    setPosition(position() + rotation() * delta);
  else
    setPosition(position() + delta);
}

void Object::mirror(const Object& ref) {
  setParent(ref.parent_, false);
  setLocalScale(ref.localScale_);
  setLocalEulerAngles(ref.localEulerAngles());
  setLocalPosition(ref.localPos_);
}

void Object::copyLocalPose(const Object& src) {
  localPos_ = src.localPos_;
  localRot_ = src.localRot_;
  storedEuler_ = src.storedEuler_;
  localScale_ = src.localScale_;
  markWorldDirty();
}

void Object::detachFromParent() {
  auto& list = parent_ ? parent_->children_ : world_->roots_;
  // From the back: what goes away is usually what came last (and clear() goes backwards).
  auto it = std::find(list.rbegin(), list.rend(), this);
  // erase() needs a forward iterator, and the base of a reverse iterator points one past its
  // element; stepping on once first makes it name the same element.
  if (it != list.rend()) list.erase(std::next(it).base());
  parent_ = nullptr;
}

bool Object::isChildOf(const Object* ancestor) const {
  for (const Object* p = parent_; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

void Object::setParent(Object* newParent, bool keepWorld) {
  // Moving an object under itself or one of its descendants would close a loop that the walks up
  // the parent chain could never leave. Such a call changes nothing.
  if (destroyed_ || newParent == this || (newParent && newParent->isChildOf(this))) return;
  if (newParent && newParent->destroyed_) return;
  // The world pose has to be read here, while the old parent chain is still in place.
  const mat4 oldWorld = localToWorld();
  const quat oldRot = rotation();
  const vec3 oldScale = lossyScale();
  detachFromParent();
  parent_ = newParent;
  (newParent ? newParent->children_ : world_->roots_).push_back(this);
  if (keepWorld) {
    const mat4 parentInv = newParent ? newParent->worldToLocal() : mat4(1);
    localPos_ = vec3(parentInv * oldWorld[3]);
    localRot_ = glm::normalize(newParent ? glm::inverse(newParent->rotation()) * oldRot : oldRot);
    const vec3 ps = newParent ? newParent->lossyScale() : vec3(1);
    // World scale 6 under a parent of scale 2 becomes local scale 3. A parent axis of zero cannot
    // be divided out, so the old world scale is stored for that axis.
    localScale_ = vec3(ps.x != 0 ? oldScale.x / ps.x : oldScale.x,
                       ps.y != 0 ? oldScale.y / ps.y : oldScale.y,
                       ps.z != 0 ? oldScale.z / ps.z : oldScale.z);
    storedEuler_.reset();
  }
  // markWorldDirty() returns at once on a dirty node, so the flag is lowered to make sure the mark
  // reaches the children.
  worldDirty_ = false;
  markWorldDirty();
  refreshActive(newParent ? newParent->activeInHierarchy_ : true);
}

int Object::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : world_->roots_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Object::setSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : world_->roots_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // Clamped after the removal, so the index counts positions among the other siblings. With three
  // siblings, a huge index becomes 2, the last place.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

Object* Object::find(std::string_view path) const {
  const Object* o = this;
  while (!path.empty() && o) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    // The first child of that name is taken and there is no backtracking: if two children are
    // called "a" and only the second has a "b", "a/b" finds nothing.
    for (Object* c : o->children_)
      if (c->name == part) {
        next = c;
        break;
      }
    o = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Object*>(o == this ? nullptr : o);
}

Object* Object::findDeep(std::string_view n) {
  if (name == n) return this;
  for (Object* c : children_)
    if (Object* f = c->findDeep(n)) return f;
  return nullptr;
}

void Object::setActive(bool on) {
  if (activeSelf_ == on || destroyed_) return;
  activeSelf_ = on;
  refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Object::refreshActive(bool parentActive) {
  const bool now = activeSelf_ && parentActive && !destroyed_;
  // Descendants depend on this node only through this flag, so an unchanged value ends the walk.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  world_->activeChanged(*this, now);
  // Copy: a callback may re-parent children.
  const std::vector<Object*> kids = children_;
  // A child that a callback moved elsewhere is skipped, as setParent() has refreshed it already.
  // The flag is read again because a callback may have changed this object's state too.
  for (Object* c : kids)
    if (c->parent_ == this) c->refreshActive(activeInHierarchy_);
}

Component* Object::attach(std::unique_ptr<Component> c) {
  if (destroyed_) return nullptr;
  Component* p = c.get();
  p->object_ = this;
  components_.push_back(std::move(c));
  // The owner link and the list entry must be in place first, since registering can run awake() at
  // once and a hook may look up its object or sibling components.
  world_->registerComponent(*p);
  return p;
}

}  // namespace eng
