// The street-end rooms headless: a frame of the store room with its prizes turning, of the
// hiring room with a person waiting for a job, and of the showroom; none may allocate.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "AllocCount.h"
#include "content/Game.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/gv.h"
#include "game/safehouse/StorageUI.h"

namespace {

std::string DataDir() {
  static const std::string dir = [] {
    auto p = std::filesystem::temp_directory_path() / ("sr_interludes_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    return p.string();
  }();
  return dir;
}

// A booted game whose street has just ended in the stop `flag`, with its screen open.
std::unique_ptr<eng::World> AtStop(int32_t& flag) {
  sr::resetRunState();
  sr::pd::saveData() = sr::SaveData{};
  sr::pd::saveData().firstOpen = false;
  sr::pd::saveData().safeHousePeoplePre = {"RunningWoman"};
  for (auto* l : {&sr::pd::saveData().safeHousePeoplePreHair, &sr::pd::saveData().safeHousePeoplePreDress,
                  &sr::pd::saveData().safeHousePeoplePreShirt, &sr::pd::saveData().safeHousePeoplePrePants,
                  &sr::pd::saveData().safeHousePeoplePreHat})
    l->push_back(1);
  eng::random().reseed(5);
  auto w = std::make_unique<eng::World>();
  sr::LaunchOptions o;
  o.dataDir = DataDir();
  o.headless = true;
  sr::bootGame(*w, o);
  w->frame(1 / 60.0f);
  flag = 1;
  sr::gv::core->EnterHome();
  for (int i = 0; i < 60 * 8; ++i) w->frame(1 / 60.0f);
  return w;
}

void Measure(benchmark::State& state, eng::World& w) {
  for (int i = 0; i < 120; ++i) w.frame(1 / 60.0f);  // settled: pulses re-armed, tweens pooled
  for (auto _ : state) w.frame(1 / 60.0f);
  state.counters["allocs_per_frame"] = bench::allocsPer(600, [&] { w.frame(1 / 60.0f); });
}

void BM_StoreRoomFrame(benchmark::State& state) {
  auto w = AtStop(sr::gv::isStorage);
  // Three prizes out and turning.
  sr::StorageUI& st = *sr::gv::core->storageShop;
  for (int i = 0; i < 3; ++i) {
    st.savedChestID = i;
    st.GiveReward();
  }
  Measure(state, *w);
}
BENCHMARK(BM_StoreRoomFrame)->Unit(benchmark::kMicrosecond);

void BM_HiringRoomFrame(benchmark::State& state) {
  auto w = AtStop(sr::gv::isSafeHouse);
  Measure(state, *w);
}
BENCHMARK(BM_HiringRoomFrame)->Unit(benchmark::kMicrosecond);

void BM_ShowroomFrame(benchmark::State& state) {
  auto w = AtStop(sr::gv::isGunShop);
  Measure(state, *w);
}
BENCHMARK(BM_ShowroomFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
