// The live safe house headless: a frame of logic with 25 residents walking about in the room,
// and what a frame allocates once the screen is open (between salary ticks, and over a whole
// salary period with its tick).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "AllocCount.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "content/Game.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/gv.h"
#include "game/level/LevelManager.h"
#include "game/safehouse/SafeHouseLive.h"
#include "game/safehouse/SafeHouseLiveUI.h"

namespace {

std::string DataDir() {
  static const std::string dir = [] {
    auto p = std::filesystem::temp_directory_path() / ("sr_safehouse_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    return p.string();
  }();
  return dir;
}

// Booted, the street cleared as the city map clears it, the safe house open with 25 residents.
std::unique_ptr<eng::World> OpenSafeHouse() {
  sr::resetRunState();
  sr::SaveData s;
  const char* people[] = {"RunningMan", "RunningWoman", "RunningGirl", "RunningKid", "RunningKidDog",
                          "RunningWomanBaby", "RunningDog"};
  for (int i = 0; i < 25; ++i) {
    s.safeHousePeople.emplace_back(people[i % 7]);
    s.jobsTracker.push_back(i % 10);
    for (auto* looks : {&s.safeHousePeopleHair, &s.safeHousePeopleDress, &s.safeHousePeopleHat,
                        &s.safeHousePeoplePants, &s.safeHousePeopleShirt})
      looks->push_back(-1);
  }
  s.upgrade2 = 100000;  // a box that never fills, so every tick pays and shows the salaries
  sr::DataManager::setDataFolder(DataDir());
  sr::pd::saveData(s);
  sr::pd::save();
  eng::random().reseed(5);
  auto w = std::make_unique<eng::World>();
  sr::LaunchOptions o;
  o.dataDir = DataDir();
  o.headless = true;
  sr::bootGame(*w, o);
  w->frame(1 / 60.0f);
  sr::Core& core = *sr::gv::core;
  core.levelManager->ClearLevel();
  core.safeHouseLive->Open();
  return w;
}

void BM_SafeHouseFrameWith25Residents(benchmark::State& state) {
  auto w = OpenSafeHouse();
  sr::SafeHouseLiveUI& ui = *sr::gv::core->safeHouseLive;
  // Past the first salary tick: every resident has shown its salary once.
  for (int i = 0; i < 61 * 60; ++i) w->frame(1 / 60.0f);
  for (auto _ : state) w->frame(1 / 60.0f);
  state.counters["residents"] = static_cast<double>(ui.main3D->runners.size());
  // Frames between ticks, then a whole period with one tick in it.
  for (int i = 0; i < 60; ++i) w->frame(1 / 60.0f);
  state.counters["allocs_per_frame"] = bench::allocsPer(30 * 60, [&] { w->frame(1 / 60.0f); });
  state.counters["allocs_per_frame_with_tick"] = bench::allocsPer(60 * 60, [&] { w->frame(1 / 60.0f); });
}
BENCHMARK(BM_SafeHouseFrameWith25Residents)->Unit(benchmark::kMicrosecond);

}  // namespace
