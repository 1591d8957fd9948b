/*
 * Connects a component to its object and world: enabling is reported to the world, and timed calls
 * by name go to the world's timers. A name is first looked up in an operation table that all
 * components of one concrete type share. Timed calls do nothing once the component is destroyed or
 * while it has no object.
 */
#include "engine/core/Component.h"

#include <mutex>
#include <spdlog/spdlog.h>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace eng {

World& Component::world() const { return object_->world(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ && alive() && object_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
  if (enabled_ == on || !alive()) return;
  // Set before the world is told, so the world sees the new state when it reacts.
  enabled_ = on;
  if (object_) object_->world().componentEnabledChanged(*this);
}

const std::vector<Operation>& Component::operations() const {
  if (ops_) return *ops_;
  // Built once per type from describe(); operations do not depend on field values.
  static std::unordered_map<std::type_index, std::vector<Operation>>* tables =
      new std::unordered_map<std::type_index, std::vector<Operation>>();
  // The dynamic type, so each concrete class gets its own table even though this code sits in the
  // base.
  const std::type_index id(typeid(*this));
  auto it = tables->find(id);
  if (it == tables->end()) {
    std::vector<Operation> ops;
    Describer d = Describer::operations(ops);
    const_cast<Component*>(this)->describe(d);
    it = tables->emplace(id, std::move(ops)).first;
  }
  // Map elements keep their address when other types are added, and the map is never freed, so
  // this pointer and the Operation pointers handed to timers stay valid.
  ops_ = &it->second;
  return it->second;
}

const Operation* Component::findOperation(std::string_view name) const {
  for (const Operation& op : operations())
    if (op.name == name) return &op;
  return nullptr;
}

void Component::invoke(std::string_view op, float delay) { invokeRepeating(op, delay, 0); }

void Component::invokeRepeating(std::string_view name, float delay, float rate) {
  if (!alive() || !object_) return;
  const Operation* op = findOperation(name);
  if (!op) {
    spdlog::error("{} has no operation named '{}'", typeName(), name);
    return;
  }
  World& w = world();
  w.timers().schedule(*this, op, w.time(), delay, rate);
}

void Component::cancelInvoke(std::string_view name) {
  if (!alive() || !object_) return;
  world().timers().cancel(*this, name);
}

bool Component::isInvoking(std::string_view name) const {
  if (!alive() || !object_) return false;
  return world().timers().pending(*this, name);
}

}  // namespace eng
