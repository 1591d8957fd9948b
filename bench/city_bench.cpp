// The city map headless: a frame of the drive (thirty figures knocked about, the car's physics,
// the camera riding along, the overlay's pulses) and a frame of the city screen afterwards.
// Neither may allocate once the map is built.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "AllocCount.h"
#include "engine/automation/Console.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "content/Game.h"
#include "game/city/City.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/gv.h"

namespace {

std::string DataDir() {
  static const std::string dir = [] {
    auto p = std::filesystem::temp_directory_path() / ("sr_city_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    return p.string();
  }();
  return dir;
}

std::unique_ptr<eng::World> Boot() {
  sr::resetRunState();
  sr::pd::saveData() = sr::SaveData{};
  eng::random().reseed(5);
  auto w = std::make_unique<eng::World>();
  sr::LaunchOptions o;
  o.dataDir = DataDir();
  o.headless = true;
  sr::bootGame(*w, o);
  w->frame(1 / 60.0f);
  return w;
}

void Frames(eng::World& w, int n) {
  for (int i = 0; i < n; ++i) w.frame(1 / 60.0f);
}

// The map after the second street of a city, up to the moment the car sets off.
void OpenAndDrive(eng::World& w) {
  sr::SaveData& s = sr::pd::saveData();
  if (sr::gv::core->city) sr::gv::core->city->Close();
  s.currentStreet = 2;
  s.totalStreetCount = 2;
  sr::gv::core->OpenCity(true);
  Frames(w, 185);  // the drive button shows, the zombies of the completed line wake up
  w.system<eng::Console>().handle({{"cmd", "button"}, {"event", "down"}, {"command", "drive"}});
  Frames(w, 5);
}

// The drive takes about 3 s; each map serves this many frames of it before a new one is made.
constexpr int kDriveFrames = 150;

void BM_CityMapDriveFrame(benchmark::State& state) {
  auto w = Boot();
  OpenAndDrive(*w);
  int n = 0;
  for (auto _ : state) {
    if (++n == kDriveFrames) {
      state.PauseTiming();
      OpenAndDrive(*w);
      n = 0;
      state.ResumeTiming();
    }
    w->frame(1 / 60.0f);
  }
  OpenAndDrive(*w);
  Frames(*w, 10);
  state.counters["allocs_per_frame"] = bench::allocsPer(kDriveFrames - 20, [&] { w->frame(1 / 60.0f); });
  size_t flying = 0;
  for (auto& z : sr::gv::core->city->cityLines[0]->zombies) flying += z && z->wasCollided ? 1 : 0;
  state.counters["figures_hit"] = static_cast<double>(flying);
}
BENCHMARK(BM_CityMapDriveFrame)->Unit(benchmark::kMicrosecond);

void BM_CityScreenFrame(benchmark::State& state) {
  auto w = Boot();
  OpenAndDrive(*w);
  Frames(*w, 600);  // arrived, the content shown and pulsing
  for (auto _ : state) w->frame(1 / 60.0f);
  state.counters["allocs_per_frame"] = bench::allocsPer(600, [&] { w->frame(1 / 60.0f); });
}
BENCHMARK(BM_CityScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
