// A boss street headless, played by the bot from the street's first level to the city map: two
// levels, the fight (one loss on purpose and its retry), the burst and the chest. Reports how
// many times faster than real time it runs, by the wall clock and by the thread's CPU time; the
// giant (0) and the dumpster beast (1).
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>

#include "engine/automation/Console.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "content/Game.h"
#include "game/city/City.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/gv.h"
#include "game/level/AutoPlayer.h"

namespace {

// CPU time of this thread: on a shared machine the wall clock also counts other programs.
double ThreadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

std::string DataDir() {
  static const std::string dir = [] {
    auto p = std::filesystem::temp_directory_path() / ("sr_boss_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    return p.string();
  }();
  return dir;
}

std::unique_ptr<eng::World> Boot(int city, uint64_t seed) {
  spdlog::set_level(spdlog::level::warn);  // the bot's and the game's progress lines
  sr::resetRunState();
  sr::SaveData& s = sr::pd::saveData();
  s = sr::SaveData{};
  s.hiddenLevelID = 12;
  s.currentCity = city;
  s.currentStreet = 2;
  s.bombTutorial = 1;
  sr::pd::save();
  eng::random().reseed(seed);
  auto w = std::make_unique<eng::World>();
  sr::LaunchOptions o;
  o.dataDir = DataDir();
  o.headless = true;
  sr::bootGame(*w, o);
  w->frame(1 / 60.0f);
  return w;
}

void BM_BossStreet(benchmark::State& state) {
  const int city = state.range(0) == 1 ? 0 : 1;
  double game = 0, wall = 0, cpu = 0, frames = 0, fights = 0;
  uint64_t seed = 5;
  for (auto _ : state) {
    state.PauseTiming();
    sr::DataManager::setDataFolder(DataDir());
    auto w = Boot(city, seed++);
    sr::AutoplayOptions ao;
    ao.levels = 10;  // more than the street: the loop ends when the city map takes over
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = ThreadSeconds();
    const double g0 = w->time();
    sr::AutoPlayer bot(*w, w->system<eng::Console>(), ao);
    while (bot.Think()) {
      w->frame(1 / 60.0f);
      bot.Observe();
      if (sr::gv::core && sr::gv::core->city) break;  // the street is over
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu += ThreadSeconds() - c0;
    game += w->time() - g0;
    frames += static_cast<double>(w->frameCount());
    fights += bot.Summary().bossWon + bot.Summary().bossLost;
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["game_s_per_street"] = game / n;
  state.counters["x_realtime"] = game / wall;
  state.counters["x_realtime_cpu"] = game / cpu;
  state.counters["frames"] = frames / n;
  state.counters["boss_fights"] = fights / n;
}
BENCHMARK(BM_BossStreet)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
