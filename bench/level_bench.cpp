// The street level headless: a whole level with each extra attack played by the bot (how many
// times faster than real time), a frame of game logic with 60 live zombies, and the street
// scenery's frame, which must allocate nothing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "AllocCount.h"
#include "content/level/Street.h"
#include "engine/automation/Console.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "content/Game.h"
#include "game/combat/Gun.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/gv.h"
#include "game/enemies/Zombie.h"
#include "game/enemies/ZombieTypes.h"
#include "game/level/AutoPlayer.h"
#include "game/level/LevelDetails.h"
#include "game/level/LevelRunner.h"
#include "game/level/Runner_SceneManager.h"

namespace {

std::string DataDir() {
  static const std::string dir = [] {
    auto p = std::filesystem::temp_directory_path() / ("sr_level_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    return p.string();
  }();
  return dir;
}

// Boots a world into a level with this tuning (the cache hands it over as a retry would).
std::unique_ptr<eng::World> Boot(const sr::LevelDetail& d, int level, uint64_t seed) {
  sr::resetRunState();
  sr::pd::saveData() = sr::SaveData{};
  sr::pd::saveData().hiddenLevelID = level;
  sr::pd::saveData().bombTutorial = 1;
  eng::random().reseed(seed);
  auto w = std::make_unique<eng::World>();
  sr::LaunchOptions o;
  o.dataDir = DataDir();
  o.headless = true;
  sr::bootGame(*w, o);
  sr::LevelDetails::cachedDetail = std::make_shared<sr::LevelDetail>(d);
  sr::LevelDetails::savedLevel = 1;
  w->frame(1 / 60.0f);
  return w;
}

sr::LevelDetail Tuning(int extra) {
  sr::LevelDetail d;
  d._zomb = &sr::ZombieTypes::zombies[0];
  d.sendCount = 12;
  d.sendMore = 1;
  d.sendMoreCount = 5;
  d.extra = extra;
  d.sendBomber = 1;
  d.eliteCount = 1;
  return d;
}

// A whole level with an extra attack (1 wave, 2 car, 3 windows, 4 hangers), played by the bot.
void BM_LevelWithExtraAttack(benchmark::State& state) {
  const int extra = static_cast<int>(state.range(0));
  double game = 0, wall = 0, frames = 0;
  uint64_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    auto w = Boot(Tuning(extra), 3, seed++);
    sr::AutoplayOptions ao;
    ao.levels = 1;
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    const double g0 = w->time();
    sr::AutoPlayer bot(*w, w->system<eng::Console>(), ao);
    while (bot.Think()) {
      w->frame(1 / 60.0f);
      bot.Observe();
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    game += w->time() - g0;
    frames += static_cast<double>(w->frameCount());
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
  state.counters["game_s_per_level"] = game / static_cast<double>(state.iterations());
  state.counters["x_realtime"] = game / wall;
  state.counters["frames"] = frames / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LevelWithExtraAttack)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->Iterations(5);

// One frame of game logic (no rendering) with 60 live zombies walking and the gun firing.
void BM_FrameWith60Zombies(benchmark::State& state) {
  sr::LevelDetail d = Tuning(0);
  d.sendCount = 60;
  d.sendBomber = -1;
  d.eliteCount = 0;
  auto w = Boot(d, 3, 11);
  sr::LevelRunner& lr = *sr::gv::core->levelRunner;
  for (auto& z : lr.zombies) z->health = z->healthMax = 1 << 30;  // nobody dies: 60 the whole time
  sr::gv::bulletMax = 1 << 30;
  sr::gv::bulletCount = 1 << 30;
  lr.Firing();
  for (int i = 0; i < 60; ++i) w->frame(1 / 60.0f);
  size_t live = 0;
  for (auto _ : state) w->frame(1 / 60.0f);
  for (auto& z : lr.zombies)
    if (z && !z->isDestroyed) ++live;
  state.counters["zombies"] = static_cast<double>(live);
  // With the trigger let go, a frame of walking, animating and aiming allocates nothing (a shot
  // makes its projectile, its mark and its number).
  lr.StopFiring();
  for (int i = 0; i < 240; ++i) w->frame(1 / 60.0f);  // the last shots' marks and numbers expire
  state.counters["allocs_per_frame_not_firing"] = bench::allocsPer(300, [&] { w->frame(1 / 60.0f); });
}
BENCHMARK(BM_FrameWith60Zombies)->Unit(benchmark::kMicrosecond);

// The scrolling street on its own: frames and recycling, no heap allocation per frame.
void BM_StreetSceneryFrame(benchmark::State& state) {
  sr::content::RegisterChunkTemplates();
  eng::World w;
  {
    eng::World::BuildScope scope(w);
    auto* m = w.create("scenery")->add<sr::Runner_SceneManager>();
    m->chunks = sr::content::StreetChunkNames();
    m->speed = 20;
  }
  for (int i = 0; i < 600; ++i) w.frame(1 / 60.0f);  // warm: several chunks recycled
  for (auto _ : state) w.frame(1 / 60.0f);
  state.counters["allocs_per_frame"] = bench::allocsPer(3600, [&] { w.frame(1 / 60.0f); });
}
BENCHMARK(BM_StreetSceneryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
