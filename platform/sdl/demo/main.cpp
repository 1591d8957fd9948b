// sr-render-demo: opens the window on a known street scene. With --screenshot FILE --frames N
// it draws N frames, writes FILE and exits; --report prints frame times.
#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include <cstdio>

#include "engine/render/RenderSettings.h"
#include "platform/sdl/Audio.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Window.h"
#include "platform/sdl/demo/DemoScene.h"

// Parses the options, builds the scene, sets the hooks and leaves control to runWindowed, whose
// result becomes the exit code.
int main(int argc, char** argv) {
  CLI::App app{"Street Rescue render demo"};
  sr::platform::WindowOptions wo;
  sr::demo::DemoOptions dopt;
  bool report = false, hud = true;
  // Negative means not given, since 0 is a real value that turns shadows off.
  float shadowDistance = -1;
  // Zero leaves the renderer's own size alone.
  int shadowMap = 0;
  app.add_option("--width", wo.width, "window width");
  app.add_option("--height", wo.height, "window height");
  app.add_flag("--fullscreen", wo.fullscreen, "start fullscreen");
  app.add_option("--msaa", wo.msaa, "multisample count (0 = off)");
  app.add_option("--fps", wo.targetFps, "frame limiter target (0 = unpaced)");
  app.add_option("--screenshot", wo.screenshotFile, "write this PNG and exit");
  app.add_option("--frames", wo.screenshotFrames, "frames to draw before the screenshot");
  app.add_option("--max-frames", wo.maxFrames, "stop after this many frames");
  app.add_option("--data-dir", wo.dataDir, "folder for F12 screenshots");
  app.add_option("--figures", dopt.figures, "walking figures");
  app.add_option("--fragments", dopt.fragments, "flying fragments");
  app.add_option("--chunks", dopt.chunks, "street chunks");
  // The leading ! makes the flag store false when it is given.
  app.add_flag("!--no-audio", wo.audio, "no sound");
  app.add_flag("!--no-hud", hud, "no overlay");
  app.add_flag("!--no-particles", dopt.particles, "no particle effects");
  app.add_flag("--report", report, "print frame times at the end");
  app.add_option("--shadow-distance", shadowDistance, "override the scene's shadow distance (0 = off)");
  app.add_option("--shadow-map", shadowMap, "shadow map size in texels");
  // Returns from main on --help or a bad option, before any scene is built.
  CLI11_PARSE(app, argc, argv);

  eng::World world;
  const auto counts = sr::demo::buildStreet(world, dopt);
  // Logged before the HUD is built, so the HUD's objects are not in the count.
  spdlog::info("demo: {} objects, {} renderers", counts.objects, counts.renderers);
  if (hud) sr::demo::buildHud(world);
  wo.onPointer = [](int id, int phase, float x, float y) { spdlog::info("pointer {} phase {} at ({:.0f}, {:.0f})", id, phase, x, y); };
  // Stays null until onStart runs, so onFire tests it before playing.
  sr::platform::Audio* audio = nullptr;
  // Must follow buildStreet, which writes 78 to the same setting.
  if (shadowDistance >= 0) world.system<eng::RenderSettings>().shadowDistance = shadowDistance;
  // The hooks refer to locals of main, and wo holds a pointer to stats, so these must live until
  // runWindowed returns.
  wo.onStart = [&](sr::platform::Frontend& fe) {
    audio = &fe.audio;
    if (shadowMap > 0) fe.renderer.setShadowMapSize(shadowMap);
  };
  wo.onFire = [&](bool held) {
    // Plays on the press only; the call with held false is ignored.
    if (held && audio) audio->play("shot_rifle", 0.9f);
  };
  sr::platform::FrameStats stats;
  wo.stats = &stats;
  const int rc = sr::platform::runWindowed(world, wo);
  if (report)
    std::printf("frames %d  work p50 %.2f ms  p95 %.2f ms  p99 %.2f ms  max %.2f ms  (%.1f fps wall)\n",
                stats.frames, stats.times.workMs.p50, stats.times.workMs.p95, stats.times.workMs.p99,
                stats.times.workMs.max, stats.fps);
  return rc;
}
