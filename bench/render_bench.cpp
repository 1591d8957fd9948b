// Frame cost of the street scene the renderer is sized for: 60 figures of 12 parts, 300
// fragments, 3 street chunks, particles and the HUD, at the default 540x1170 window, on
// whatever GL the machine has (Mesa llvmpipe here). Uses a hidden window, or SDL's offscreen
// EGL driver when there is no display. Each iteration steps the world one 60 Hz frame, draws
// it and waits for the GL to finish, so the time is the whole frame's work.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <sys/resource.h>

#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "platform/sdl/Font.h"
#include "platform/sdl/GlContext.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/UiPass.h"
#include "platform/sdl/UiRenderer.h"
#include "platform/sdl/demo/DemoScene.h"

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

}  // namespace
