/*
 * Owns the scene's objects, moves game time forward and runs component hooks in a fixed order.
 * Components enter through registerComponent() and wake(), get awake(), onEnable() and a queued
 * start(), and are updated only once started. frame() goes from input through physics steps,
 * updates, timed calls, delayed destroys, tweens and animation to teardown. Destruction has two
 * stages: destroy() marks things dead at once, but their memory stays until teardown(), so raw
 * pointers in the lists remain readable through the frame. Many loops go by index because hooks
 * may append to the list being walked.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <map>
#include <spdlog/spdlog.h>

namespace eng {

namespace {
// Built on first use, so registration works from static initialisers in any order. The transparent
// comparator lets a string_view be looked up without making a string.
std::map<std::string, TemplateBuilder, std::less<>>& templateTable() {
  static auto* t = new std::map<std::string, TemplateBuilder, std::less<>>();
  return *t;
}
}  // namespace

// Registering a name again replaces its earlier builder.
void registerTemplate(std::string name, TemplateBuilder build) {
  templateTable()[std::move(name)] = std::move(build);
}

bool hasTemplate(std::string_view name) {
  return templateTable().find(name) != templateTable().end();
}

std::vector<std::string> templateNames() {
  std::vector<std::string> out;
  for (auto& [n, b] : templateTable()) out.push_back(n);
  return out;
}

World::World() {
  components_.reserve(4096);
  updaters_.reserve(1024);
  fixedUpdaters_.reserve(1024);
  startQueue_.reserve(1024);
  roots_.reserve(256);
}

World::~World() {
  // Killing objects calls into the systems, so they must outlive this step.
  clear();
  systems_.clear();
}

Object* World::create(std::string name, Object* parent) {
  auto* o = new Object(*this, std::move(name));
  ++objectCount_;
  // A destroyed parent is ignored and the new object becomes a root.
  if (parent && !parent->destroyed_) {
    o->parent_ = parent;
    parent->children_.push_back(o);
    o->activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    roots_.push_back(o);
  }
  return o;
}

Object* World::find(std::string_view name) const {
  for (Object* r : roots_)
    if (Object* f = r->findDeep(name)) return f;
  return nullptr;
}

void World::registerComponent(Component& c) {
  components_.push_back(&c);
  if (c.hooks_ & Component::kHookUpdate) updaters_.push_back(&c);
  if (c.hooks_ & Component::kHookFixedUpdate) fixedUpdaters_.push_back(&c);
  wake(c);
}

// Can be called repeatedly: awoken_ limits awake() to once, and enabledCalled_ pairs each
// onEnable() with a later onDisable(). During a build the component is only queued, so no hook
// sees a half-built tree.
void World::wake(Component& c) {
  if (buildDepth_ > 0) {
    pendingWake_.push_back(&c);
    return;
  }
  if (!c.alive() || !c.object_->activeInHierarchy()) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.awake();
  }
  // Everything is checked again because awake() may have destroyed, disabled or deactivated the
  // component.
  if (c.alive() && c.enabled_ && !c.enabledCalled_ && c.object_->activeInHierarchy()) {
    c.enabledCalled_ = true;
    c.onEnable();
    // Toggling a component before its first start must not queue it twice.
    if (!c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      startQueue_.push_back(&c);
    }
  }
}

void World::endBuild() {
  // Only the end of the outermost build wakes anything.
  if (--buildDepth_ > 0) return;
  // Wake in creation order; waking may build more, which queues behind.
  for (size_t i = 0; i < pendingWake_.size(); ++i) {
    Component* c = pendingWake_[i];
    if (c->alive()) wake(*c);
  }
  pendingWake_.clear();
}

void World::activeChanged(Object& o, bool active) {
  for (size_t si = 0; si < systems_.size(); ++si) systems_[si].second->activeChanged(o, active);
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (!c.alive()) continue;
    if (active) {
      wake(c);
    } else if (c.enabledCalled_) {
      // Cleared before the hook, so a nested change from inside onDisable() does not call it a
      // second time.
      c.enabledCalled_ = false;
      c.onDisable();
    }
  }
}

void World::componentEnabledChanged(Component& c) {
  if (c.enabled_) {
    wake(c);
  } else if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.onDisable();
  }
}

void World::runStarts() {
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    // Cleared even when the component is skipped below: one that is inactive now can then be
    // queued again by wake() when it returns. Components queued by a start() run in this same
    // pass.
    c->startQueued_ = false;
    if (!c->alive() || c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->start();
  }
  startQueue_.clear();
}

void World::killComponent(Component& c) {
  if (!c.alive()) return;
  // Systems hear first, while the component can still be found: a trigger exit sent because
  // it went away must let the other side tell what left.
  for (size_t si = 0; si < systems_.size(); ++si) systems_[si].second->componentDestroyed(c);
  c.markDead();
  timers_.ownerDestroyed(c);
  componentsDirty_ = true;
}

void World::killSubtree(Object& o) {
  if (o.destroyed_) return;
  std::vector<Object*> subtree{&o};
  for (size_t i = 0; i < subtree.size(); ++i)
    for (Object* ch : subtree[i]->children_) subtree.push_back(ch);
  // The whole subtree is flagged before any callback, so destroying one of these objects from a
  // system returns at once.
  for (Object* x : subtree) x->destroyed_ = true;
  // As in killComponent: systems first, while everything can still be looked up.
  for (Object* x : subtree) {
    for (auto& c : x->components_)
      if (c->alive())
        for (size_t si = 0; si < systems_.size(); ++si) systems_[si].second->componentDestroyed(*c);
    for (size_t si = 0; si < systems_.size(); ++si) systems_[si].second->objectDestroyed(*x);
  }
  for (Object* x : subtree) {
    x->markDead();
    for (auto& c : x->components_) {
      if (!c->alive()) continue;
      c->markDead();
      timers_.ownerDestroyed(*c);
    }
  }
  componentsDirty_ = true;
}

void World::destroy(Object* o) {
  if (!o || o->destroyed_ || !o->alive()) return;
  // Only the top object is detached and listed as doomed; teardown() reaches its descendants
  // through the child lists.
  o->detachFromParent();
  killSubtree(*o);
  doomedObjects_.push_back(o);
}

void World::destroy(Object* o, float delay) {
  if (!o || !o->alive()) return;
  if (delay <= 0) {
    destroy(o);
    return;
  }
  // The Ref lets the entry lapse if the object dies sooner. The due time is game time, so time
  // scale stretches or freezes the wait.
  delayedDestroys_.emplace_back(Ref<Object>(o), time_ + delay);
}

void World::destroy(Component* c) {
  if (!c || !c->alive()) return;
  killComponent(*c);
  Object* o = c->object_;
  auto it = std::find_if(o->components_.begin(), o->components_.end(),
                         [&](auto& p) { return p.get() == c; });
  if (it != o->components_.end()) {
    // Ownership moves to the doomed list, so the object no longer lists the component while its
    // memory lasts for the final hooks.
    doomedComponents_.push_back(std::move(*it));
    o->components_.erase(it);
  }
}

namespace {
void finalHooks(Component& c) {
  // Dead already: Refs read as none, timed calls and tweens are gone.
  if (c.enabled() && c.object() && c.started()) c.onDisable();
  c.onDestroy();
}
}  // namespace

void World::teardown() {
  // Final hooks may destroy more things, so this repeats until a pass adds none. Each pass takes
  // the lists away first, which lets hooks append to fresh ones.
  while (!doomedComponents_.empty() || !doomedObjects_.empty()) {
    auto comps = std::move(doomedComponents_);
    doomedComponents_.clear();
    for (auto& c : comps) finalHooks(*c);

    auto objs = std::move(doomedObjects_);
    doomedObjects_.clear();
    std::vector<std::vector<Object*>> orders;
    orders.reserve(objs.size());
    for (Object* o : objs) {
      // Children first so hooks see their parents still in memory.
      std::vector<Object*> order;
      std::vector<Object*> stack{o};
      while (!stack.empty()) {
        Object* x = stack.back();
        stack.pop_back();
        // A parent enters the order before its children, so the reverse walks below meet children
        // first.
        order.push_back(x);
        for (Object* ch : x->children_) stack.push_back(ch);
      }
      for (auto it = order.rbegin(); it != order.rend(); ++it)
        for (auto& c : (*it)->components_) finalHooks(*c);
      orders.push_back(std::move(order));
    }
    // Every component about to be freed is dead already: drop the lists' pointers to them
    // while their memory can still be read.
    dropDeadComponents();
    comps.clear();
    for (auto& order : orders)
      for (auto it = order.rbegin(); it != order.rend(); ++it) {
        delete *it;
        --objectCount_;
      }
  }
  dropDeadComponents();
}

// Erasing shifts entries, so this must not run while frame() is walking the lists by index. The
// order of the survivors, and with it the update order, is kept.
void World::dropDeadComponents() {
  if (!componentsDirty_) return;
  auto dead = [](Component* c) { return !c->alive(); };
  std::erase_if(components_, dead);
  std::erase_if(updaters_, dead);
  std::erase_if(fixedUpdaters_, dead);
  std::erase_if(startQueue_, dead);
  std::erase_if(pendingWake_, dead);
  componentsDirty_ = false;
}

void World::frame(float realDt) {
  // A long stall counts as at most a third of a second: a 2 s gap advances the world by 0.333 s
  // before scaling.
  realDt = std::clamp(realDt, 0.0f, 1.0f / 3.0f);
  realDt_ = realDt;
  realTime_ += realDt;
  dt_ = realDt * timeScale_;
  time_ += dt_;
  ++frames_;

  for (size_t si = 0; si < systems_.size(); ++si) systems_[si].second->input(*this);

  fixedAccum_ += dt_;
  if (fixedDt_ > 0) {
    int guard = 0;
    // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 carries over. The tolerance
    // keeps rounding from delaying a step that is due, and the guard bounds the loop.
    while (fixedAccum_ + 1e-7 >= fixedDt_ && guard++ < 100000) {
      fixedAccum_ -= fixedDt_;
      // Components made in the previous step get start() before their first fixedUpdate().
      runStarts();
      inFixedStep_ = true;
      // The count is taken up front, so components registered during the pass wait for the next
      // one.
      for (size_t i = 0, n = fixedUpdaters_.size(); i < n; ++i) {
        Component* c = fixedUpdaters_[i];
        if (c->started_ && c->isActiveAndEnabled()) c->fixedUpdate(fixedDt_);
      }
      for (size_t si = 0; si < systems_.size(); ++si) systems_[si].second->simulate(*this, fixedDt_);
      inFixedStep_ = false;
      ++physicsSteps_;
    }
  } else {
    // With fixed steps off, time is dropped so that turning them on again causes no burst.
    fixedAccum_ = 0;
  }

  runStarts();
  for (size_t i = 0, n = updaters_.size(); i < n; ++i) {
    Component* c = updaters_[i];
    if (c->started_ && c->isActiveAndEnabled()) c->update(dt_);
  }

  // Running after the updates lets a zero-delay call made in update() fire in the same frame.
  timers_.run(time_);

  if (!delayedDestroys_.empty()) {
    for (size_t i = 0; i < delayedDestroys_.size();) {
      auto& [ref, due] = delayedDestroys_[i];
      if (!ref) {
        delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
      } else if (due <= time_) {
        Object* o = ref.get();
        // The entry goes before destroy() runs, since callbacks may add delayed destroys and
        // invalidate references into the vector.
        delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
        destroy(o);
      } else {
        ++i;
      }
    }
  }

  for (size_t si = 0; si < systems_.size(); ++si) systems_[si].second->tweens(*this, dt_);
  for (size_t si = 0; si < systems_.size(); ++si) systems_[si].second->animate(*this, dt_);
  teardown();
}

void World::notifyFocus(bool focused) {
  forEachComponent([&](Component& c) {
    if (c.isActiveAndEnabled()) c.onApplicationFocus(focused);
  });
}

void World::notifyPause(bool paused) {
  forEachComponent([&](Component& c) {
    if (c.isActiveAndEnabled()) c.onApplicationPause(paused);
  });
}

void World::notifyQuit() {
  forEachComponent([&](Component& c) {
    if (c.isActiveAndEnabled()) c.onApplicationQuit();
  });
}

void World::clear() {
  // A copy is walked, newest root first, because destroy() detaches objects during the loop.
  const auto roots = roots_;
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) destroy(*it);
  delayedDestroys_.clear();
  teardown();
  // Comes after teardown so that calls scheduled by final hooks are dropped too.
  timers_.clear();
  startQueue_.clear();
}

Object* World::instantiate(std::string_view name, Object* parent) {
  auto it = templateTable().find(name);
  if (it == templateTable().end()) {
    spdlog::error("no resource template named '{}'", name);
    return nullptr;
  }
  // Holds back waking until the return, so awake() already sees the object under its parent.
  BuildScope scope(*this);
  Object* o = it->second(*this);
  if (o && parent) o->setParent(parent, false);
  return o;
}

namespace {
Object* copyTree(World& w, const Object& src, Object* parent, Remapper& map,
                 std::vector<Component*>& made) {
  Object* o = w.create(src.name, parent);
  map.map[&src] = o;
  o->tag = src.tag;
  o->layer = src.layer;
  o->copyLocalPose(src);
  // Set before components are attached, so none of them receives a change notice for it.
  o->setActive(src.activeSelf());
  for (auto& c : src.components()) {
    if (!c->alive()) continue;
    Component* n = o->attach(c->clone());
    map.map[c.get()] = n;
    made.push_back(n);
  }
  for (Object* ch : src.children())
    if (!ch->destroyed()) copyTree(w, *ch, o, map, made);
  return o;
}
}  // namespace

Object* World::clone(const Object& src, Object* parent) {
  if (src.destroyed()) return nullptr;
  BuildScope scope(*this);
  Remapper map;
  std::vector<Component*> made;
  Object* root = copyTree(*this, src, parent, map, made);
  // References are remapped in a second pass because a component may point at something copied
  // after it. The build scope is still open, so awake() runs only once they are remapped.
  Describer d = Describer::remapper(map);
  for (Component* c : made) c->describe(d);
  return root;
}

}  // namespace eng
