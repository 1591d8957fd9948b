#pragma once
// A scene object: a transform with a name, tag, layer, active flag, ordered children and
// components.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Tracked.h"

namespace eng {

class Component;
class World;

enum class Space { Self, World };

class Object : public Tracked {
 public:
  Object(World& world, std::string name);
  ~Object() override;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  World& world() const { return *world_; }

  std::string name;
  std::string tag;
  int layer = 0;

  // --- hierarchy ---
  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Object* child(int i) const {
    return i >= 0 && i < childCount() ? children_[static_cast<size_t>(i)] : nullptr;
  }
  // Re-parents, keeping the world pose unless keepWorld is false. Null makes it a root.
  void setParent(Object* newParent, bool keepWorld = true);
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setFirstSibling() { setSiblingIndex(0); }
  void setLastSibling() { setSiblingIndex(1 << 30); }
  // A direct child by name, or a path "a/b/c" of names.
  Object* find(std::string_view path) const;
  // First object of that name in this subtree (depth first, this included).
  Object* findDeep(std::string_view name);
  bool isChildOf(const Object* ancestor) const;

  // --- active flags ---
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool on);
  bool destroyed() const { return destroyed_; }

  // --- transform (local) ---
  vec3 localPosition() const { return localPos_; }
  void setLocalPosition(const vec3& p);
  quat localRotation() const { return localRot_; }
  void setLocalRotation(const quat& q);
  // The last triple set is read back as it was, so authored angles round-trip exactly.
  vec3 localEulerAngles() const;
  void setLocalEulerAngles(const vec3& degrees);
  vec3 localScale() const { return localScale_; }
  void setLocalScale(const vec3& s);
  void setLocalScale(float s) { setLocalScale(vec3(s)); }

  // --- transform (world) ---
  const mat4& localToWorld() const;
  mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
  vec3 position() const { return vec3(localToWorld()[3]); }
  void setPosition(const vec3& p);
  quat rotation() const;
  void setRotation(const quat& q);
  vec3 eulerAngles() const { return quatToEuler(rotation()); }
  void setEulerAngles(const vec3& degrees) { setRotation(eulerToQuat(degrees)); }
  vec3 lossyScale() const;

  vec3 transformPoint(const vec3& p) const { return vec3(localToWorld() * vec4(p, 1)); }
  vec3 inverseTransformPoint(const vec3& p) const { return vec3(worldToLocal() * vec4(p, 1)); }
  vec3 transformDirection(const vec3& d) const { return rotation() * d; }
  vec3 forward() const { return rotation() * vec3(0, 0, 1); }
  vec3 right() const { return rotation() * vec3(1, 0, 0); }
  vec3 up() const { return rotation() * vec3(0, 1, 0); }

  // +Z towards the point, with world up.
  void lookAt(const vec3& target, const vec3& worldUp = vec3(0, 1, 0));
  // Rotates by Euler degrees about own axes (Self) or world axes.
  void rotate(const vec3& degrees, Space space = Space::Self);
  // Rotates by degrees about an axis through a world point.
  void rotateAround(const vec3& point, const vec3& axis, float degrees);
  void translate(const vec3& delta, Space space = Space::Self);
  // Takes the reference's parent, local scale, Euler angles and position, in that order.
  void mirror(const Object& ref);
  // Copies position, rotation (with its authored Euler triple) and scale.
  void copyLocalPose(const Object& src);

  // --- components ---
  template <class T, class... A>
  T* add(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* p = c.get();
    attach(std::move(c));
    return p;
  }
  template <class T>
  T* get() const {
    for (auto& c : components_)
      if (auto* p = dynamic_cast<T*>(c.get()); p && c->alive()) return p;
    return nullptr;
  }
  // On this object, then up its ancestors (maxUp levels above it).
  template <class T>
  T* getInParent(int maxUp = 1 << 30) const {
    const Object* o = this;
    for (int i = 0; o && i <= maxUp; ++i, o = o->parent_)
      if (T* p = o->get<T>()) return p;
    return nullptr;
  }
  template <class T>
  T* getInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* p = get<T>()) return p;
    for (Object* c : children_)
      if (T* p = c->getInChildren<T>(includeInactive)) return p;
    return nullptr;
  }
  template <class T>
  void getAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* p = dynamic_cast<T*>(c.get()); p && c->alive()) out.push_back(p);
    for (Object* c : children_) c->getAllInChildren(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* attach(std::unique_ptr<Component> c);

 private:
  friend class World;
  friend class Component;
  void markWorldDirty();
  void refreshActive(bool parentActive);
  void detachFromParent();

  World* world_;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;

  vec3 localPos_{0};
  quat localRot_{1, 0, 0, 0};
  std::optional<vec3> storedEuler_;
  vec3 localScale_{1};
  mutable mat4 world_m_{1};
  mutable bool worldDirty_ = true;
};

}  // namespace eng
