// A scene of 2000 objects with components, stepped frame by frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/AllocCount.h"
#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

using namespace eng;

namespace {

constexpr float kDt = 1 / 60.0f;
constexpr int kGroups = 200;  // of 10 objects: a body and nine parts

class Walker : public ComponentT<Walker> {
 public:
  static constexpr const char* kTypeName = "Walker";
  float speed = 0.05f;
  float health = 100;
  int steps = 0;
  void fixedUpdate(float) override {
    ++steps;
    object()->setLocalPosition(object()->localPosition() + vec3(speed, 0, 0));
    // The wrap keeps positions bounded however long the benchmark runs. It sets the whole
    // position, so a body from the z = 1 row goes on at z = 0.
    if (object()->localPosition().x > 50) object()->setLocalPosition({-50, 0, 0});
  }
  void update(float dt) override { health = std::min(100.0f, health + dt); }
  // Cancelling before arming leaves at most one pending call per walker, whether Scene or the
  // timer made this call. The delay follows the step count from 0.5 to 1.49 s: steps = 250 gives
  // 0.5 + 50 / 100 = 1 s.
  void Think() {
    cancelInvoke("Think");
    invoke("Think", 0.5f + static_cast<float>(steps % 100) / 100);
  }
  void describe(Describer& d) override {
    d.field("speed", speed);
    d.field("health", health);
    d.op("Think", &Walker::Think);
  }
};

class Part : public ComponentT<Part> {
 public:
  static constexpr const char* kTypeName = "Part";
  float spin = 0;
  void update(float dt) override { spin += dt * 90; }
  void describe(Describer& d) override { d.field("spin", spin); }
};

std::shared_ptr<AnimController> walkController() {
  auto walk = std::make_shared<KeyframeClip>(1.0f);
  // The first and last keys are equal, so a repeat starts where the last one ended. The track
  // names must match the child names Scene creates.
  walk->track("p1", Channel::Euler, {{0, {-30, 0, 0}}, {0.5f, {30, 0, 0}}, {1, {-30, 0, 0}}},
              Interp::Smooth)
      .track("p2", Channel::Euler, {{0, {30, 0, 0}}, {0.5f, {-30, 0, 0}}, {1, {30, 0, 0}}},
             Interp::Smooth)
      .track("p3", Channel::Position, {{0, {0, 1, 0}}, {0.5f, {0, 1.1f, 0}}, {1, {0, 1, 0}}});
  auto c = std::make_shared<AnimController>("walker");
  c->state("Walking", walk).state("Idle", walk);
  return c;
}

struct Scene {
  World w;
  std::vector<Object*> bodies;
  explicit Scene(bool full) {
    auto ctrl = walkController();
    Object* holder = w.create("holder");
    for (int g = 0; g < kGroups; ++g) {
      World::BuildScope scope(w);
      Object* body = w.create("body", holder);
      // Two rows of 100 bodies: g = 137 starts at x = -13, z = 1.
      body->setLocalPosition({static_cast<float>(g % 100) - 50, 0, static_cast<float>(g / 100)});
      body->add<Walker>()->speed = 0.01f + 0.0001f * static_cast<float>(g);
      for (char p = '1'; p <= '9'; ++p) w.create(std::string{'p', p}, body)->add<Part>();
      if (full) body->add<Animator>(ctrl)->speed = 0.8f + 0.002f * static_cast<float>(g);
      bodies.push_back(body);
    }
    if (full) {
      Tweens& tw = tweens(w);
      for (Object* b : bodies) {
        b->get<Walker>()->Think();
        // Children 8 and 7 are p9 and p8, which the walk clip has no tracks for, so tweens and
        // animators do not write the same object.
        tw.scale(*b->child(8), 1.2f, 0.3f).ease(Ease::OutQuad).pingPong(0);
        tw.move(*b->child(7), Axis::Y, 0.5f, 0.4f).pingPong(0);
      }
    }
    // Two seconds of warm-up: the slowest animator (speed 0.8) needs 1.25 s for a cycle, and the
    // first Think calls come due after 0.5 s.
    for (int i = 0; i < 120; ++i) w.frame(kDt);
  }
};

void run(benchmark::State& state, bool full) {
  Scene s(full);
  // Counted on the warmed-up scene and outside the timed loop, so neither building the scene nor
  // the counting enters the frame time.
  const double allocs = bench::allocsPer(600, [&] { s.w.frame(kDt); });
  for (auto _ : state) s.w.frame(kDt);
  state.counters["objects"] = static_cast<double>(s.w.objectCount());
  state.counters["allocs_per_frame"] = allocs;
  state.counters["timed_calls"] = static_cast<double>(s.w.timers().count());
  if (full) state.counters["tweens"] = static_cast<double>(tweens(s.w).count());
}

// Frame and physics steps of 2000 components.
void BM_SceneComponents(benchmark::State& state) { run(state, false); }
BENCHMARK(BM_SceneComponents)->Unit(benchmark::kMicrosecond);

// The same with 200 keyframe animators (3 bones each), 200 re-arming timed calls and 400 tweens.
void BM_SceneFull(benchmark::State& state) { run(state, true); }
BENCHMARK(BM_SceneFull)->Unit(benchmark::kMicrosecond);

}  // namespace
