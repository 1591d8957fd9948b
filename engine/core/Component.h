#pragma once
// A behaviour on a scene object, with the lifecycle hooks the world calls.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/core/Tracked.h"

namespace eng {

class Object;
class World;
class Collider;
struct Collision;
struct Operation;

class Component : public Tracked {
 public:
  Component() = default;
  // A copy carries the fields and the enabled flag, not the owner or lifecycle state.
  Component(const Component& o) : Tracked(o), enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  Object* object() const { return object_; }
  World& world() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled, on an object active in the hierarchy, and not destroyed.
  bool isActiveAndEnabled() const;

  // --- lifecycle ---
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void start() {}
  virtual void update(float /*dt*/) {}
  virtual void fixedUpdate(float /*dt*/) {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onApplicationFocus(bool) {}
  virtual void onApplicationPause(bool) {}
  virtual void onApplicationQuit() {}
  virtual void onDestroy() {}

  // --- reflection ---
  virtual const char* typeName() const = 0;
  virtual void describe(Describer&) {}
  virtual std::unique_ptr<Component> clone() const = 0;
  // The operations of this component's type, built once per type.
  const std::vector<Operation>& operations() const;
  const Operation* findOperation(std::string_view name) const;

  // --- timed calls, in game time, by operation name ---
  void invoke(std::string_view op, float delay);
  void invokeRepeating(std::string_view op, float delay, float rate);
  void cancelInvoke(std::string_view op);
  bool isInvoking(std::string_view op) const;

  bool started() const { return started_; }

 protected:
  // Which per-step hooks the concrete type overrides, so the world only visits those.
  enum Hook : uint8_t { kHookUpdate = 1, kHookFixedUpdate = 2 };
  uint8_t hooks_ = kHookUpdate | kHookFixedUpdate;

 private:
  friend class Object;
  friend class World;
  Object* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enabledCalled_ = false;  // onEnable delivered and not yet matched by onDisable
  mutable const std::vector<Operation>* ops_ = nullptr;  // this type's table, once looked up
};

// Base for concrete components: names the type and copies it by its copy constructor.
template <class Derived, class Base = Component>
class ComponentT : public Base {
 public:
  ComponentT() { setHooks(); }
  ComponentT(const ComponentT& o) : Base(o) { setHooks(); }
  template <class A0, class... A>
    requires(!std::is_base_of_v<ComponentT, std::decay_t<A0>>)
  explicit ComponentT(A0&& a0, A&&... args)
      : Base(std::forward<A0>(a0), std::forward<A>(args)...) {
    setHooks();
  }
  const char* typeName() const override { return Derived::kTypeName; }
  std::unique_ptr<Component> clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }

 private:
  void setHooks() {
    // A type that does not override a hook still names Component's own member.
    uint8_t h = 0;
    if constexpr (!std::is_same_v<decltype(&Derived::update), void (Component::*)(float)>)
      h |= Component::kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&Derived::fixedUpdate), void (Component::*)(float)>)
      h |= Component::kHookFixedUpdate;
    this->hooks_ = h;
  }
};

}  // namespace eng
