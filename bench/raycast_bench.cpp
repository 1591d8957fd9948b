// Physics costs that matter per frame: camera rays against a street of colliders, a burst of
// debris after an explosion, and a row of triggers with things passing through them.
// Every benchmark also counts heap allocations (ours and Bullet's) in the timed loop.
#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace {
// Both hooks below add to this one total, Bullet's and the global operator new. Benchmarks read it
// before and after their loops and use the difference, so set-up allocations drop out. Relaxed
// ordering is enough, as the count orders no other data.
std::atomic<long> gAllocs{0};

// Goes straight to malloc rather than through operator new, so a Bullet allocation is counted once
// and not twice.
void* countedBtAlloc(size_t n) {
  gAllocs.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n);
}
void countedBtFree(void* p) { std::free(p); }

// Bullet allocates through its own hook; set it before any Bullet object exists.
const bool gHooked = [] {
  // Runs while the namespace-scope constant is initialised, before main builds a world. Both
  // functions are swapped together, so a block is freed by the partner of the function that made
  // it.
  btAlignedAllocSetCustom(countedBtAlloc, countedBtFree);
  return true;
}();
}  // namespace

// The replacement pair below is malloc/free underneath; GCC cannot see that once it inlines.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t n) {
  gAllocs.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failure here, so an empty request asks for
  // one byte.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

using namespace eng;

// 100 static buildings along both sides and 100 kinematic walkers in the street.
struct Street {
  // Declared before phys because phys is initialised from it; members are built in declaration
  // order.
  World w;
  Physics& phys = w.system<Physics>();
  Camera* cam = nullptr;
  // The fixed seed gives the same street and the same rays in each run, so timings can be
  // compared.
  Random rng{42};

  Street() {
    for (int i = 0; i < 100; ++i) {
      Object* o = w.create("building");
      // i % 2 picks the side and i / 2 the row: i = 5 lands at x = 7, z = 8. The rows are 4 apart
      // and the boxes 3.8 deep, which leaves gaps of 0.2 for rays to slip through.
      o->setPosition({i % 2 ? 7.0f : -7.0f, 4, 4.0f * static_cast<float>(i / 2)});
      o->add<BoxCollider>()->size = vec3(4, rng.range(6.0f, 14.0f), 3.8f);
    }
    for (int i = 0; i < 100; ++i) {
      Object* o = w.create("walker");
      // 0.9 is half the capsule height set below, so walkers stand on y = 0.
      o->setPosition({rng.range(-4.0f, 4.0f), 0.9f, rng.range(4.0f, 150.0f)});
      auto* c = o->add<CapsuleCollider>();
      c->radius = 0.3f;
      c->height = 1.8f;
      auto* rb = o->add<Rigidbody>();
      rb->isKinematic = true;
    }
    // BM_RaycastCameraRays draws its pixels from this same range; change the two together.
    Camera::setScreenSize(1080, 2340);
    Object* camObj = w.create("camera");
    camObj->setPosition({-0.5f, 2, -6});
    camObj->setLocalEulerAngles({10, 0, 0});
    cam = camObj->add<Camera>();
    w.frame(0.02f);
  }
};

constexpr int kRays = 10000;

void BM_RaycastCameraRays(benchmark::State& state) {
  Street s;
  std::vector<vec2> pixels(kRays);
  // Pixels are drawn ahead of the loop, so random numbers cost no measured time.
  for (auto& p : pixels) p = vec2(s.rng.range(0.0f, 1080.0f), s.rng.range(0.0f, 2340.0f));
  long hits = 0;
  const long before = gAllocs.load();
  for (auto _ : state) {
    for (const vec2& p : pixels) hits += s.phys.raycastFromCamera(*s.cam, p).has_value();
  }
  const double rays = static_cast<double>(state.iterations()) * kRays;
  // Rate plus invert turns the count into seconds per ray: 1,000,000 rays in 2 s is 500,000 per
  // second, shown as 2 µs.
  state.counters["ray"] =
      benchmark::Counter(rays, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["hit%"] = 100.0 * static_cast<double>(hits) / rays;
  state.counters["allocs/ray"] = static_cast<double>(gAllocs.load() - before) / rays;
}
BENCHMARK(BM_RaycastCameraRays)->Unit(benchmark::kMillisecond);

void BM_RaycastShort20m(benchmark::State& state) {
  Street s;
  std::vector<Ray> rays(kRays);
  for (auto& r : rays) {
    // Any heading around the circle with a slight slope: the horizontal part has length 1 and the
    // vertical at most 0.3, so the length stays between 1 and about 1.044.
    r.origin = vec3(s.rng.range(-3.0f, 3.0f), 1.5f, s.rng.range(0.0f, 150.0f));
    const float a = s.rng.range(0.0f, 6.2831853f);
    r.direction = vec3(std::cos(a), s.rng.range(-0.3f, 0.3f), std::sin(a));
  }
  long hits = 0;
  // Read after the ray vector has been allocated, which keeps that allocation out of the result.
  const long before = gAllocs.load();
  for (auto _ : state) {
    for (const Ray& r : rays) hits += s.phys.raycast(r, 20.0f).has_value();
  }
  const double n = static_cast<double>(state.iterations()) * kRays;
  state.counters["ray"] =
      benchmark::Counter(n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["hit%"] = 100.0 * static_cast<double>(hits) / n;
  state.counters["allocs/ray"] = static_cast<double>(gAllocs.load() - before) / n;
}
BENCHMARK(BM_RaycastShort20m)->Unit(benchmark::kMillisecond);

// 500 small boxes on a floor, blown apart every 50 steps; one iteration is one 0.02 s frame.
void BM_Explosion500Boxes(benchmark::State& state) {
  World w;
  Physics& phys = w.system<Physics>();
  Object* floor = w.create("floor");
  floor->setPosition({0, -0.5f, 0});
  floor->add<BoxCollider>()->size = vec3(60, 1, 60);
  std::vector<Rigidbody*> boxes;
  Random rng(7);
  for (int i = 0; i < 500; ++i) {
    Object* o = w.create("debris");
    o->setPosition({rng.range(-3.0f, 3.0f), rng.range(0.1f, 2.0f), rng.range(-3.0f, 3.0f)});
    o->add<BoxCollider>()->size = vec3(0.2f);
    boxes.push_back(o->add<Rigidbody>());
  }
  int step = 0;
  auto blast = [&] {
    // The centre lies below every box's starting height, so the boxes are not all pushed along the
    // floor.
    for (Rigidbody* rb : boxes) rb->addExplosionForce(1600, {0, -0.5f, 0}, 5);
  };
  blast();
  for (int i = 0; i < 100; ++i) {  // warm the pools
    // The step count carries on into the timed loop. Warm-up blasts fall on steps 50 and 100, so
    // the first timed one is step 150, the 50th iteration.
    if (++step % 50 == 0) blast();
    w.frame(0.02f);
  }
  const long before = gAllocs.load();
  for (auto _ : state) {
    if (++step % 50 == 0) blast();
    w.frame(0.02f);
  }
  state.counters["allocs/step"] =
      static_cast<double>(gAllocs.load() - before) / static_cast<double>(state.iterations());
  // A snapshot after the last frame, not an average over the run.
  state.counters["pairs"] = static_cast<double>(phys.stats().touchingPairs);
}
BENCHMARK(BM_Explosion500Boxes)->Unit(benchmark::kMicrosecond);

// The spike: the one step right after 500 resting boxes are blown apart.
void BM_Explosion500FirstStep(benchmark::State& state) {
  World w;
  w.system<Physics>();
  Object* floor = w.create("floor");
  floor->setPosition({0, -0.5f, 0});
  floor->add<BoxCollider>()->size = vec3(60, 1, 60);
  std::vector<Rigidbody*> boxes;
  std::vector<vec3> home;
  Random rng(7);
  for (int i = 0; i < 500; ++i) {
    Object* o = w.create("debris");
    // Integer division stacks five layers of 100: box 250 is in layer 2, at height 0.1 + 0.4 =
    // 0.5. The lowest layer's 0.1 is half a box.
    home.push_back({rng.range(-3.0f, 3.0f), 0.1f + 0.2f * static_cast<float>(i / 100),
                    rng.range(-3.0f, 3.0f)});
    o->setPosition(home.back());
    o->add<BoxCollider>()->size = vec3(0.2f);
    boxes.push_back(o->add<Rigidbody>());
  }
  for (auto _ : state) {
    state.PauseTiming();
    for (size_t i = 0; i < boxes.size(); ++i) {
      // Pose and both velocities go back together; leftover motion from the previous blast would
      // otherwise change the next pile.
      boxes[i]->object()->setPosition(home[i]);
      boxes[i]->object()->setRotation(quat(1, 0, 0, 0));
      boxes[i]->setVelocity(vec3(0));
      boxes[i]->setAngularVelocity(vec3(0));
    }
    // 0.6 s of untimed simulation lets the pile settle before the blast.
    for (int i = 0; i < 30; ++i) w.frame(0.02f);
    for (Rigidbody* rb : boxes) rb->addExplosionForce(1600, {0, -0.5f, 0}, 5);
    state.ResumeTiming();
    w.frame(0.02f);
  }
}
// Each timed frame needs 30 untimed ones, so the count is fixed; choosing it by measured time
// alone would make the run very long.
BENCHMARK(BM_Explosion500FirstStep)->Unit(benchmark::kMicrosecond)->Iterations(40);

// Adds enter, stay and exit into one number, so the callbacks do almost no work of their own.
class Counter : public ComponentT<Counter> {
 public:
  static constexpr const char* kTypeName = "Counter";
  long events = 0;
  void onTriggerEnter(Collider&) override { ++events; }
  void onTriggerStay(Collider&) override { ++events; }
  void onTriggerExit(Collider&) override { ++events; }
};

// 50 triggers in a row with a kinematic ball swinging through each; one iteration is one frame.
void BM_Triggers50(benchmark::State& state) {
  World w;
  w.system<Physics>();
  std::vector<Object*> balls;
  Counter* counter = nullptr;
  for (int i = 0; i < 50; ++i) {
    const float z = 3.0f * static_cast<float>(i);
    Object* t = w.create("zone");
    t->setPosition({0, 0, z});
    auto* c = t->add<BoxCollider>();
    c->isTrigger = true;
    c->size = vec3(1, 2, 1);
    Counter* k = t->add<Counter>();
    // Every zone counts, but only the first one's counter is read at the end.
    if (!counter) counter = k;
    Object* b = w.create("ball");
    b->setPosition({-2, 0, z});
    b->add<SphereCollider>()->radius = 0.3f;
    b->add<Rigidbody>()->isKinematic = true;
    balls.push_back(b);
  }
  int frame = 0;
  auto move = [&] {
    ++frame;
    for (size_t i = 0; i < balls.size(); ++i) {
      // x swings between -2 and 2, in and out of the zone, about every 42 frames. Adding i shifts
      // each ball's phase, so they don't all cross at once.
      const float x = 2.0f * std::sin(0.15f * static_cast<float>(frame) + static_cast<float>(i));
      balls[i]->setPosition({x, 0, 3.0f * static_cast<float>(i)});
    }
    w.frame(0.02f);
  };
  // 100 frames cover more than two full swings, so each ball has entered and left its zone before
  // counting starts.
  for (int i = 0; i < 100; ++i) move();
  const long before = gAllocs.load();
  for (auto _ : state) move();
  state.counters["allocs/step"] =
      static_cast<double>(gAllocs.load() - before) / static_cast<double>(state.iterations());
  benchmark::DoNotOptimize(counter->events);
}
BENCHMARK(BM_Triggers50)->Unit(benchmark::kMicrosecond);

// Bookkeeping with nothing happening: 2000 static colliders and 100 resting kinematic bodies.
void BM_IdleStep2000Colliders(benchmark::State& state) {
  World w;
  w.system<Physics>();
  Random rng(3);
  for (int i = 0; i < 2000; ++i) {
    Object* o = w.create("static");
    o->setPosition({rng.range(-200.0f, 200.0f), rng.range(0.0f, 20.0f), rng.range(0.0f, 600.0f)});
    o->add<BoxCollider>()->size = vec3(rng.range(0.5f, 3.0f));
  }
  for (int i = 0; i < 100; ++i) {
    Object* o = w.create("walker");
    // At y = -50 the walkers are far below the static boxes, which reach down to -1.5 at most.
    o->setPosition({rng.range(-4.0f, 4.0f), -50, rng.range(0.0f, 600.0f)});
    o->add<CapsuleCollider>();
    o->add<Rigidbody>()->isKinematic = true;
  }
  for (int i = 0; i < 10; ++i) w.frame(0.02f);
  const long before = gAllocs.load();
  for (auto _ : state) w.frame(0.02f);
  state.counters["allocs/step"] =
      static_cast<double>(gAllocs.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_IdleStep2000Colliders)->Unit(benchmark::kMicrosecond);

}  // namespace
