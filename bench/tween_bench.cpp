// Tween steps with many live tweens, and the cost of starting them.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/AllocCount.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

using namespace eng;

namespace {

constexpr float kDt = 1 / 60.0f;
constexpr Ease kEases[] = {Ease::Linear, Ease::OutQuad, Ease::InOutQuad, Ease::OutBack};

struct Scene {
  World w;
  Tweens& tw = tweens(w);
  std::vector<Object*> objs;
  std::vector<float> sink;
  // Groups of 100 under a root each: a world of many thousand roots is not what the game builds
  // (and clearing one is quadratic in the roots).
  explicit Scene(size_t n) {
    objs.reserve(n);
    sink.assign(n, 0);
    Object* group = nullptr;
    for (size_t i = 0; i < n; ++i) {
      if (i % 100 == 0) group = w.create("group");
      objs.push_back(w.create("o", group));
    }
  }
};

void report(benchmark::State& state, size_t perIteration, double allocs) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * perIteration));
  state.counters["ns_per_tween"] = benchmark::Counter(
      static_cast<double>(state.iterations() * perIteration),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_iter"] = allocs;
}

// Endless whole-position ping-pongs, the common case.
void BM_TweenStepMove(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  Scene s(n);
  for (size_t i = 0; i < n; ++i)
    s.tw.move(*s.objs[i], vec3(1, 2, 3), 0.5f + 0.1f * static_cast<float>(i % 7))
        .ease(kEases[i % 4])
        .pingPong(0);
  s.w.frame(kDt);
  const double allocs = bench::allocsPer(600, [&] { s.tw.tweens(s.w, kDt); });
  for (auto _ : state) s.tw.tweens(s.w, kDt);
  report(state, n, allocs);
}
BENCHMARK(BM_TweenStepMove)->Arg(5000)->Arg(64000)->Unit(benchmark::kMicrosecond);

// A mix like the game's: one-axis moves, scales, rotations, and value tweens with an action.
void BM_TweenStepMixed(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  Scene s(n);
  for (size_t i = 0; i < n; ++i) {
    Object& o = *s.objs[i];
    const float d = 0.5f + 0.1f * static_cast<float>(i % 7);
    TweenHandle h;
    switch (i % 5) {
      case 0: h = s.tw.move(o, vec3(1, 2, 3), d); break;
      case 1: h = s.tw.move(o, Axis::Y, 4, d); break;
      case 2: h = s.tw.scale(o, 1.1f, d); break;
      case 3: h = s.tw.rotate(o, vec3(0, 0, 15), d); break;
      default: {
        float* out = &s.sink[i];
        h = s.tw.value(o, 1, 0.2f, d, [out](float v) { *out = v; });
      }
    }
    h.ease(kEases[i % 4]).pingPong(0);
  }
  s.w.frame(kDt);
  const double allocs = bench::allocsPer(600, [&] { s.tw.tweens(s.w, kDt); });
  for (auto _ : state) s.tw.tweens(s.w, kDt);
  report(state, n, allocs);
}
BENCHMARK(BM_TweenStepMixed)->Arg(5000)->Arg(64000)->Unit(benchmark::kMicrosecond);

// The whole frame around 5000 tweens (no components), as the game loop runs it.
void BM_WorldFrameWithTweens(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  Scene s(n);
  for (size_t i = 0; i < n; ++i)
    s.tw.move(*s.objs[i], vec3(1, 2, 3), 0.7f).ease(Ease::OutQuad).pingPong(0);
  s.w.frame(kDt);
  const double allocs = bench::allocsPer(600, [&] { s.w.frame(kDt); });
  for (auto _ : state) s.w.frame(kDt);
  report(state, n, allocs);
}
BENCHMARK(BM_WorldFrameWithTweens)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Starting tweens with an on-complete, cancelling them and recycling their slots.
void BM_TweenStartCancel(benchmark::State& state) {
  const size_t n = 1000;
  Scene s(n);
  int done = 0;
  const auto round = [&] {
    for (Object* o : s.objs)
      s.tw.scale(*o, 2.0f, 0.3f).ease(Ease::OutBack).onComplete([&done] { ++done; });
    for (Object* o : s.objs) s.tw.cancel(*o);
    s.tw.tweens(s.w, kDt);
  };
  for (int i = 0; i < 3; ++i) round();
  const double allocs = bench::allocsPer(100, round);
  for (auto _ : state) round();
  benchmark::DoNotOptimize(done);
  report(state, n, allocs);
}
BENCHMARK(BM_TweenStartCancel)->Unit(benchmark::kMicrosecond);

// Short tweens that end and are restarted from their on-complete: a steady churn.
void BM_TweenChurn(benchmark::State& state) {
  const size_t n = 5000;
  Scene s(n);
  struct Restart {
    Tweens* tw;
    Object* o;
    void operator()() const {
      tw->scale(*o, o->localScale().x > 1.5f ? 1.0f : 2.0f, 0.1f).onComplete(*this);
    }
  };
  for (Object* o : s.objs) Restart{&s.tw, o}();
  for (int i = 0; i < 30; ++i) s.w.frame(kDt);
  const double allocs = bench::allocsPer(600, [&] { s.w.frame(kDt); });
  for (auto _ : state) s.w.frame(kDt);
  report(state, n, allocs);
}
BENCHMARK(BM_TweenChurn)->Unit(benchmark::kMicrosecond);

}  // namespace
