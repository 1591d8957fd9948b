// Timed calls by operation name with 10,000 pending: scheduling, cancelling, firing.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocCount.h"
#include "engine/core/World.h"

using namespace eng;

namespace {

constexpr float kDt = 1 / 60.0f;
constexpr int kPending = 10000;

class Ticker : public ComponentT<Ticker> {
 public:
  static constexpr const char* kTypeName = "Ticker";
  float period = 1;
  uint64_t ticks = 0;
  // Re-arms itself, the most common pattern (pulses, spawn loops).
  void Tick() {
    ++ticks;
    cancelInvoke("Tick");
    invoke("Tick", period);
  }
  void Other() {}
  void describe(Describer& d) override {
    d.field("period", period);
    d.op("Tick", &Ticker::Tick);
    d.op("Other", &Ticker::Other);
  }
};

struct Scene {
  World w;
  std::vector<Ticker*> tickers;
  explicit Scene(int n) {
    Object* group = nullptr;
    for (int i = 0; i < n; ++i) {
      if (i % 100 == 0) group = w.create("group");
      auto* t = w.create("t", group)->add<Ticker>();
      t->period = 0.5f + static_cast<float>(i % 101) / 100;  // 0.5 .. 1.5 s
      tickers.push_back(t);
    }
    w.frame(kDt);
  }
};

// 10,000 pending calls that fire and re-arm: the whole frame, about 170 calls each.
void BM_TimersFireFrame(benchmark::State& state) {
  Scene s(kPending);
  for (Ticker* t : s.tickers) t->invoke("Tick", t->period);
  for (int i = 0; i < 200; ++i) s.w.frame(kDt);
  const double allocs = bench::allocsPer(600, [&] { s.w.frame(kDt); });
  const auto ticks = [&] {
    uint64_t n = 0;
    for (Ticker* t : s.tickers) n += t->ticks;
    return n;
  };
  const uint64_t before = ticks();
  for (auto _ : state) s.w.frame(kDt);
  state.counters["calls_per_frame"] =
      static_cast<double>(ticks() - before) / static_cast<double>(state.iterations());
  state.counters["pending"] = static_cast<double>(s.w.timers().count());
  state.counters["allocs_per_frame"] = allocs;
}
BENCHMARK(BM_TimersFireFrame)->Unit(benchmark::kMicrosecond);

// The same 10,000 components with nothing pending: the frame cost the calls come on top of.
void BM_TimersIdleFrame(benchmark::State& state) {
  Scene s(kPending);
  for (auto _ : state) s.w.frame(kDt);
}
BENCHMARK(BM_TimersIdleFrame)->Unit(benchmark::kMicrosecond);

// Cancel and re-schedule 1000 names while 10,000 are pending, with no frame in between.
void BM_TimersCancelReschedule(benchmark::State& state) {
  Scene s(kPending);
  for (Ticker* t : s.tickers) t->invoke("Tick", 100);
  size_t next = 0;
  const auto batch = [&] {
    for (int k = 0; k < 1000; ++k) {
      Ticker* t = s.tickers[next];
      next = (next + 1) % s.tickers.size();
      t->cancelInvoke("Tick");
      t->invoke("Tick", 100);
    }
  };
  for (int i = 0; i < 100; ++i) batch();
  const double allocs = bench::allocsPer(100, batch);
  for (auto _ : state) batch();
  state.SetItemsProcessed(state.iterations() * 1000);
  state.counters["allocs_per_1000"] = allocs;
  state.counters["pending"] = static_cast<double>(s.w.timers().count());
}
BENCHMARK(BM_TimersCancelReschedule)->Unit(benchmark::kMicrosecond);

// Schedule 10,000 calls, then cancel them all.
void BM_TimersScheduleThenCancelAll(benchmark::State& state) {
  Scene s(kPending);
  const auto round = [&] {
    for (Ticker* t : s.tickers) t->invoke("Tick", t->period);
    for (Ticker* t : s.tickers) t->cancelInvoke("Tick");
  };
  for (int i = 0; i < 5; ++i) round();
  const double allocs = bench::allocsPer(20, round);
  for (auto _ : state) round();
  state.SetItemsProcessed(state.iterations() * kPending);
  state.counters["allocs_per_round"] = allocs;
}
BENCHMARK(BM_TimersScheduleThenCancelAll)->Unit(benchmark::kMicrosecond);

// Destroying components that have no timed calls while 10,000 others are pending.
void BM_TimersDestroyOthers(benchmark::State& state) {
  Scene s(kPending);
  for (Ticker* t : s.tickers) t->invoke("Tick", 100);
  std::vector<Object*> doomed;
  for (auto _ : state) {
    state.PauseTiming();
    s.w.frame(kDt);  // frees the last batch
    doomed.clear();
    for (int i = 0; i < 200; ++i) doomed.push_back(s.w.create("d")->add<Ticker>()->object());
    state.ResumeTiming();
    for (Object* o : doomed) s.w.destroy(o);
  }
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_TimersDestroyOthers)->Unit(benchmark::kMicrosecond);

}  // namespace
