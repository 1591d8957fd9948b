/*
 * Builds boxes, triggers and bodies in a World of its own and advances it frame by frame, while
 * Recorders write what they hear into the Scene's one log. Attach them through record, which
 * connects them to that log; one added by hand still counts stays and keeps hits but logs nothing.
 */
#pragma once
// Small scene builders and an event recorder shared by the physics tests.
#include <map>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace eng::physics_test {

// Logs every physics event it receives as "id:kind:otherObject".
class Recorder : public ComponentT<Recorder> {
 public:
  static constexpr const char* kTypeName = "Recorder";
  // Borrowed from the Scene, so the Scene must stay at the same address while Recorders use it.
  std::vector<std::string>* log = nullptr;
  std::string id;
  // Keyed by the other object's name, so objects with equal names share a count. Stays are kept
  // out of the log.
  std::map<std::string, int> stays;
  std::vector<Collision> hits;
  std::function<void(Recorder&, Collider&)> onEnter;

  void onTriggerEnter(Collider& c) override {
    push("enter", c);
    if (onEnter) onEnter(*this, c);
  }
  void onTriggerStay(Collider& c) override { ++stays[c.object()->name]; }
  void onTriggerExit(Collider& c) override { push("exit", c); }
  void onCollisionEnter(const Collision& col) override {
    hits.push_back(col);
    if (log) log->push_back(id + ":hit:" + col.object->name);
  }

 private:
  void push(const char* kind, Collider& c) {
    if (log) log->push_back(id + ":" + kind + ":" + c.object()->name);
  }
};

struct Scene {
  std::vector<std::string> log;  // first: outlives the world, which reports exits as it clears
  World w;
  // Must follow w, since members are initialised in the order they are declared.
  Physics& phys = w.system<Physics>();

  void steps(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) w.frame(dt);
  }

  Object* box(const std::string& name, vec3 pos, vec3 size = vec3(1), int layer = 0) {
    Object* o = w.create(name);
    o->setPosition(pos);
    o->layer = layer;
    o->add<BoxCollider>()->size = size;
    return o;
  }
  Object* trigger(const std::string& name, vec3 pos, vec3 size = vec3(1)) {
    Object* o = box(name, pos, size);
    o->get<BoxCollider>()->isTrigger = true;
    return o;
  }
  Rigidbody* body(Object* o, bool kinematic = false, float mass = 1, bool gravity = true) {
    auto* rb = o->add<Rigidbody>();
    rb->isKinematic = kinematic;
    rb->mass = mass;
    rb->useGravity = gravity;
    return rb;
  }
  Recorder* record(Object* o, const std::string& id) {
    auto* r = o->add<Recorder>();
    r->log = &log;
    r->id = id;
    return r;
  }
  std::vector<std::string> takeLog() {
    auto out = std::move(log);
    // A moved-from vector has no promised contents, so it is cleared to start the next batch
    // empty.
    log.clear();
    return out;
  }
};

}  // namespace eng::physics_test
