// Frame cost at the default 540x1170 window, on whatever GL the machine has (Mesa llvmpipe
// here), of two scenes: the demo street the renderer was sized for (60 figures of 12 parts,
// 300 fragments, 3 street chunks, particles and the HUD), and the game itself in a street
// level with 30 zombies walking in, the gun firing, the HUD and shadows. Uses a hidden
// window, or SDL's offscreen EGL driver when there is no display. Each iteration steps the
// world one 60 Hz frame, draws it and waits for the GL to finish, so the time is the whole
// frame's work; the game's frames are also ranked (p50, p95, p99) against the 16.7 ms budget.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "content/Game.h"
#include "engine/core/FrameTimes.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "platform/sdl/Font.h"
#include "platform/sdl/GlContext.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/UiPass.h"
#include "platform/sdl/UiRenderer.h"
#include "platform/sdl/demo/DemoScene.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/gv.h"
#include "game/enemies/Zombie.h"
#include "game/enemies/ZombieTypes.h"
#include "game/level/LevelDetails.h"
#include "game/level/LevelRunner.h"

namespace {

using namespace sr::platform;

constexpr int kW = 540, kH = 1170;

struct Gl {
  GlContext ctx;
  Font font;
  bool ok = false;
  std::string error;
  Gl() {
    GlContextOptions o;
    o.hidden = true;
    o.width = kW;
    o.height = kH;
    o.allowOffscreen = true;
    ok = ctx.create(o, &error);
    if (ok) font.load(Font::findFile(), &error);
  }
};

Gl& gl() {
  static Gl g;
  return g;
}

// args: multisampling, shadows on, HUD on
void BM_StreetFrame(benchmark::State& state) {
  Gl& g = gl();
  if (!g.ok) {
    state.SkipWithError(("no OpenGL: " + g.error).c_str());
    return;
  }
  const int msaa = static_cast<int>(state.range(0));
  const bool shadows = state.range(1) != 0;
  const bool hud = state.range(2) != 0;
  std::string err;
  Renderer renderer;
  UiRenderer ui;
  RenderTarget target;
  if (!renderer.init(&err) || !ui.init(&g.font, &err) || !target.create(kW, kH, msaa, &err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  eng::Camera::setScreenSize(1080, 2340);
  eng::World world;
  sr::demo::buildStreet(world, sr::demo::DemoOptions{});
  if (hud) sr::demo::buildHud(world);
  if (!shadows) world.system<eng::RenderSettings>().shadowDistance = 0;
  const Viewport vp{0, 0, kW, kH};
  renderer.setSkip(&UiPass::isCanvas);
  if (const char* sm = getenv("SM")) renderer.setShadowMapSize(atoi(sm));
  UiPass pass;
  auto frame = [&] {
    world.frame(1.0f / 60.0f);
    target.bind();
    renderer.render(world, vp);
    pass.draw(world, renderer, ui, vp);
    glFinish();
  };
  for (int i = 0; i < 30; ++i) frame();  // shaders, uploads, caches
  // CPU time of every thread (the rasteriser's too): the work per frame whatever else runs.
  auto cpuMs = [] {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
            static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3);
  };
  const double cpu0 = cpuMs();
  for (auto _ : state) frame();
  state.counters["all_threads_cpu_ms"] = (cpuMs() - cpu0) / static_cast<double>(state.iterations());
  state.counters["draws"] = renderer.stats().drawCalls;
  state.counters["shadow_draws"] = renderer.stats().shadowDrawCalls;
  state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
  state.counters["particles"] = renderer.stats().particles;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StreetFrame)
    ->ArgNames({"msaa", "shadows", "hud"})
    ->Args({0, 1, 1})  // as the window draws it by default
    ->Args({0, 0, 1})
    ->Args({0, 1, 0})
    ->Args({4, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

// The game in a street level: 30 zombies (kept alive, so there are 30 all the time), the gun
// firing at them, the level's HUD and its shadows.
void BM_GameStreetFrame(benchmark::State& state) {
  Gl& g = gl();
  if (!g.ok) {
    state.SkipWithError(("no OpenGL: " + g.error).c_str());
    return;
  }
  std::string err;
  Renderer renderer;
  UiRenderer ui;
  RenderTarget target;
  if (!renderer.init(&err) || !ui.init(&g.font, &err) || !target.create(kW, kH, 0, &err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  const auto dir = std::filesystem::temp_directory_path() / ("sr_render_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  sr::resetRunState();
  sr::pd::saveData() = sr::SaveData{};
  sr::pd::saveData().hiddenLevelID = 3;
  sr::pd::saveData().bombTutorial = 1;
  eng::random().reseed(5);
  auto world = std::make_unique<eng::World>();
  sr::LaunchOptions o;
  o.dataDir = dir.string();
  o.screenWidth = 1080;
  o.screenHeight = 2340;
  sr::bootGame(*world, o);
  sr::LevelDetail d;
  d._zomb = &sr::ZombieTypes::zombies[0];
  d.sendCount = 30;
  sr::LevelDetails::cachedDetail = std::make_shared<sr::LevelDetail>(d);
  sr::LevelDetails::savedLevel = 1;
  world->frame(1 / 60.0f);
  sr::LevelRunner* lr = sr::gv::core ? sr::gv::core->levelRunner.get() : nullptr;
  if (!lr) {
    state.SkipWithError("the level did not start");
    return;
  }
  for (auto& z : lr->zombies) z->health = z->healthMax = 1 << 30;
  sr::gv::bulletMax = 1 << 30;
  sr::gv::bulletCount = 1 << 30;
  lr->Firing();

  const Viewport vp{0, 0, kW, kH};
  renderer.setSkip(&UiPass::isCanvas);
  // SM=2048 tries another shadow map size; NOSHADOW=1 turns the shadows off, to see what they cost.
  if (const char* sm = getenv("SM")) renderer.setShadowMapSize(atoi(sm));
  if (getenv("NOSHADOW")) world->system<eng::RenderSettings>().shadowDistance = 0;
  UiPass pass;
  // What each part of the frame costs: the game's update, the 3D pass and the UI pass as
  // submitted, and the wait for the (software) GL to finish drawing them.
  using Clock = std::chrono::steady_clock;
  double partMs[4] = {};
  auto lap = [](Clock::time_point& t) {
    const auto now = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - t).count();
    t = now;
    return ms;
  };
  auto frame = [&] {
    auto t = Clock::now();
    world->frame(1.0f / 60.0f);
    partMs[0] += lap(t);
    target.bind();
    renderer.render(*world, vp);
    partMs[1] += lap(t);
    pass.draw(*world, renderer, ui, vp);
    partMs[2] += lap(t);
    glFinish();
    partMs[3] += lap(t);
  };
  for (int i = 0; i < 60; ++i) frame();  // shaders, uploads, the first zombies on screen
  for (double& p : partMs) p = 0;
  eng::FrameTimes times(size_t{1} << 14);
  auto cpuMs = [] {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
            static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3);
  };
  const double cpu0 = cpuMs();
  for (auto _ : state) {
    const auto t0 = Clock::now();
    frame();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    times.add(ms, ms);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["all_threads_cpu_ms"] = (cpuMs() - cpu0) / n;
  state.counters["update_ms"] = partMs[0] / n;
  state.counters["scene_submit_ms"] = partMs[1] / n;
  state.counters["ui_submit_ms"] = partMs[2] / n;
  state.counters["gl_finish_ms"] = partMs[3] / n;
  state.counters["shadow_distance"] = world->system<eng::RenderSettings>().shadowDistance;
  const eng::FrameTimeSummary s = times.summary();
  size_t live = 0;
  for (auto& z : lr->zombies)
    if (z && !z->isDestroyed) ++live;
  state.counters["p50_ms"] = s.workMs.p50;
  state.counters["p95_ms"] = s.workMs.p95;
  state.counters["p99_ms"] = s.workMs.p99;
  state.counters["max_ms"] = s.workMs.max;
  state.counters["over_16ms"] = static_cast<double>(s.over16ms);
  state.counters["zombies"] = static_cast<double>(live);
  state.counters["draws"] = renderer.stats().drawCalls;
  state.counters["shadow_draws"] = renderer.stats().shadowDrawCalls;
  state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
  state.counters["particles"] = renderer.stats().particles;
  world.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GameStreetFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

}  // namespace
