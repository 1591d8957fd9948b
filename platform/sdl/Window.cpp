#include "platform/sdl/Window.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

#include "engine/render/Camera.h"
#include "engine/render/FrameCapture.h"
#include "engine/ui/UiInput.h"
#include "platform/sdl/Audio.h"
#include "platform/sdl/GlContext.h"
#include "platform/sdl/Haptics.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/UiPass.h"
#include "platform/sdl/UiRenderer.h"
#include "platform/sdl/WindowSettings.h"

namespace sr::platform {

using Clock = std::chrono::steady_clock;

bool Frontend::requestScreenshot(const std::string& path) {
  auto* fc = world.findSystem<eng::FrameCapture>();
  return fc && fc->request(path);
}

bool Frontend::muted() const { return audio.muted(); }
void Frontend::setMuted(bool m) { audio.setMuted(m); }

FrameStats summarise(std::vector<double> ms, double wall) {
  FrameStats s;
  s.frames = static_cast<int>(ms.size());
  if (ms.empty()) return s;
  double sum = 0;
  for (double v : ms) sum += v;
  s.meanMs = sum / static_cast<double>(ms.size());
  std::sort(ms.begin(), ms.end());
  s.p50Ms = ms[ms.size() / 2];
  s.p95Ms = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
  s.maxMs = ms.back();
  s.fps = wall > 0 ? static_cast<double>(ms.size()) / wall : 0;
  return s;
}

namespace {

struct Layout {
  ViewRect view;
  eng::vec2 window{1, 1};
  eng::vec2 screen{1, 1};
  PixelRect pixels;
};

Layout measure(const GlContext& ctx, const ScreenLayout& sl) {
  int ww = 1, wh = 1, dw = 1, dh = 1;
  ctx.windowSize(ww, wh);
  ctx.drawableSize(dw, dh);
  Layout l;
  l.window = eng::vec2(static_cast<float>(std::max(ww, 1)), static_cast<float>(std::max(wh, 1)));
  l.view = fitView(l.window.x, l.window.y, sl);
  l.screen = virtualScreen(l.view, sl);
  l.pixels = viewToFramebuffer(l.view, l.window.y, static_cast<float>(dw) / l.window.x,
                               static_cast<float>(dh) / l.window.y);
  return l;
}

}  // namespace

int runWindowed(eng::World& world, const WindowOptions& opts) {
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    spdlog::warn("window: no controller support ({})", SDL_GetError());
  GlContext ctx;
  GlContextOptions co;
  co.title = opts.title.c_str();
  co.width = opts.width;
  co.height = opts.height;
  co.fullscreen = opts.fullscreen;
  co.msaa = opts.msaa;
  const bool remember = opts.rememberPlacement && opts.screenshotFile.empty();
  WindowPlacement placement{opts.width, opts.height, false, 0, 0, opts.fullscreen};
  if (remember)
    if (auto saved = loadWindowPlacement(opts.dataDir)) {
      placement = *saved;
      placement.fullscreen = saved->fullscreen || opts.fullscreen;
      co.width = placement.width;
      co.height = placement.height;
      co.fullscreen = placement.fullscreen;
      co.hasPosition = placement.hasPosition;
      co.x = placement.x;
      co.y = placement.y;
    }
  std::string err;
  if (!ctx.create(co, &err)) {
    spdlog::error("window: {}", err);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    return 1;
  }
  spdlog::info("window: {} on {}, {}x MSAA", ctx.driver(), ctx.glRenderer(), ctx.samples());

  Renderer renderer;
  if (!renderer.init(&err)) {
    spdlog::error("renderer: {}", err);
    return 1;
  }
  Font font;
  const std::string fontPath = Font::findFile();
  if (!font.load(fontPath, &err)) spdlog::warn("text: {} (labels will not show)", err);
  UiRenderer ui;
  if (!ui.init(&font, &err)) {
    spdlog::error("ui renderer: {}", err);
    return 1;
  }

  Audio audio;
  audio.setMuted(opts.startMuted);
  if (opts.audio && audio.open() && opts.music) audio.setMusicPlaying(true);
  Haptics haptics;

  auto& capture = world.system<eng::FrameCapture>();
  capture.setRendering(true);

  Frontend fe{audio, haptics, renderer, ui, world};
  bool running = true;
  int shotCounter = 0;
  auto setMuted = [&](bool m) {
    audio.setMuted(m);
    if (opts.onMuteChanged) opts.onMuteChanged(m);
  };

  renderer.setSkip(&UiPass::isCanvas);
  UiPass uiPass;

  // Pointers go to the UI's input service, as the automation console's do, and to the hook.
  InputMapper input;
  std::array<eng::vec2, kMaxFingers + 1> lastPointer{};  // [0] is the mouse
  input.callbacks.pointer = [&](int id, int phase, float x, float y) {
    const size_t slot = static_cast<size_t>(id + 1);
    eng::vec2 p(x, y);
    if (phase == static_cast<int>(PointerPhase::Cancel) && slot < lastPointer.size()) p = lastPointer[slot];
    if (slot < lastPointer.size()) lastPointer[slot] = p;
    auto& ui = world.system<eng::UiInput>();
    switch (static_cast<PointerPhase>(phase)) {
      case PointerPhase::Down: ui.pointerDown(id, p); break;
      case PointerPhase::Move: ui.pointerMove(id, p); break;
      case PointerPhase::Up:
      case PointerPhase::Cancel: ui.pointerUp(id, p); break;
    }
    if (opts.onPointer) opts.onPointer(id, phase, p.x, p.y);
  };
  input.callbacks.aim = opts.onAim;
  input.callbacks.fire = opts.onFire;
  input.callbacks.button = opts.onButton;
  // The windowed size and place, as last seen outside fullscreen.
  auto notePlacement = [&] {
    SDL_Window* win = ctx.window();
    placement.fullscreen = (SDL_GetWindowFlags(win) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (placement.fullscreen) return;
    SDL_GetWindowSize(win, &placement.width, &placement.height);
    SDL_GetWindowPosition(win, &placement.x, &placement.y);
    placement.hasPosition = true;
  };
  input.callbacks.toggleFullscreen = [&] {
    notePlacement();
    const bool full = (SDL_GetWindowFlags(ctx.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(ctx.window(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  };
  input.callbacks.screenshot = [&] {
    const std::string path = screenshotPath(opts.dataDir, ++shotCounter);
    capture.request(path, [](const std::string& p, bool ok) {
      if (ok) spdlog::info("screenshot: {}", p);
      else spdlog::error("screenshot: could not write {}", p);
    });
  };
  input.callbacks.toggleMute = [&] {
    if (opts.onToggleMute) opts.onToggleMute();
    else setMuted(!audio.muted());
  };

  auto focus = [&](bool f) { opts.onFocus ? opts.onFocus(f) : world.notifyFocus(f); };
  auto pause = [&](bool p) { opts.onPause ? opts.onPause(p) : world.notifyPause(p); };
  auto quit = [&] { opts.onQuit ? opts.onQuit() : world.notifyQuit(); };

  Layout layout = measure(ctx, opts.layout);
  eng::Camera::setScreenSize(static_cast<int>(layout.screen.x), static_cast<int>(layout.screen.y));
  input.setView(layout.view, layout.window, layout.screen);
  if (opts.onStart) opts.onStart(fe);

  const bool shotRun = !opts.screenshotFile.empty() && opts.screenshotFrames > 0;
  const bool fixed = opts.fixedStep || shotRun;
  const int fps = opts.targetFps > 0 ? opts.targetFps : 60;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  const bool paced = opts.targetFps > 0 && !shotRun;
  // The last frames' work times, in a fixed ring so a long session allocates nothing.
  constexpr size_t kKeptFrames = 1 << 14;
  std::vector<double> frameMs(opts.stats ? kKeptFrames : 0);
  size_t framesTimed = 0;
  std::vector<uint8_t> pixels;
  bool minimised = false;
  bool shotWritten = false;
  int exitCode = 0;
  int frame = 0;
  const auto runStart = Clock::now();
  auto last = runStart;
  auto next = runStart + period;

  while (running) {
    const auto t0 = Clock::now();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) {
        quit();
        running = false;
      } else if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: focus(true); break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            input.cancelAll();
            focus(false);
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            minimised = true;
            pause(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
            if (minimised) pause(false);
            minimised = false;
            break;
          default: break;
        }
      } else if (e.type == SDL_CONTROLLERDEVICEADDED || e.type == SDL_CONTROLLERDEVICEREMOVED) {
        input.handle(e);
        haptics.setController(input.controller());
      } else {
        input.handle(e);
      }
    }
    if (!running) break;

    // The view follows the window every frame (resizes, fullscreen, high-DPI moves).
    layout = measure(ctx, opts.layout);
    eng::Camera::setScreenSize(static_cast<int>(layout.screen.x), static_cast<int>(layout.screen.y));
    input.setView(layout.view, layout.window, layout.screen);

    const float dt = fixed ? 1.0f / static_cast<float>(fps)
                           : std::chrono::duration<float>(t0 - last).count();
    last = t0;
    input.update(dt);
    if (opts.onFrame) opts.onFrame(world, dt);
    world.frame(dt);

    if (!minimised) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      int dw = 1, dh = 1;
      ctx.drawableSize(dw, dh);
      const Viewport vp{layout.pixels.x, layout.pixels.y, layout.pixels.w, layout.pixels.h};
      if (vp.x > 0 || vp.y > 0 || vp.w < dw || vp.h < dh) {
        // Black bars; the view itself is cleared by the renderer.
        glViewport(0, 0, dw, dh);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
      }
      renderer.render(world, vp);
      uiPass.draw(world, renderer, ui, vp);
      if (opts.onDrawUi) {
        ui.begin(vp, canvasSize(layout.screen, opts.layout.canvasWidth));
        opts.onDrawUi(ui, canvasSize(layout.screen, opts.layout.canvasWidth));
        ui.end();
      }
      ++frame;
      if (shotRun && frame >= opts.screenshotFrames)
        capture.request(opts.screenshotFile, [&](const std::string&, bool ok) { shotWritten = ok; });
      if (capture.hasPending()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        readPixels(vp.x, vp.y, vp.w, vp.h, pixels);
        capture.fulfil([&](const std::string& path) { return writePng(path, vp.w, vp.h, pixels); });
      }
      ctx.swap();
    } else {
      ++frame;
    }
    if (!frameMs.empty()) {
      frameMs[framesTimed++ % kKeptFrames] = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }

    if (shotRun && frame >= opts.screenshotFrames) {
      if (!shotWritten) {
        spdlog::error("screenshot: could not write {}", opts.screenshotFile);
        exitCode = 1;
      } else {
        spdlog::info("screenshot: {} after {} frames", opts.screenshotFile, frame);
      }
      break;
    }
    if (opts.maxFrames > 0 && frame >= opts.maxFrames) break;

    if (paced) {
      // Sleep to the next frame's start; if far behind, start counting again from now.
      if (Clock::now() < next) std::this_thread::sleep_until(next);
      next += period;
      if (next < Clock::now()) next = Clock::now() + period;
    }
  }

  if (opts.stats) {
    frameMs.resize(std::min(framesTimed, kKeptFrames));
    *opts.stats = summarise(frameMs, std::chrono::duration<double>(Clock::now() - runStart).count());
    opts.stats->frames = static_cast<int>(framesTimed);
    opts.stats->fps = static_cast<double>(framesTimed) / std::max(1e-9, std::chrono::duration<double>(Clock::now() - runStart).count());
  }
  if (remember) {
    notePlacement();
    saveWindowPlacement(opts.dataDir, placement);
  }
  capture.setRendering(false);
  input.closeController();
  audio.close();
  ui.shutdown();
  renderer.shutdown();
  ctx.destroy();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  return exitCode;
}

}  // namespace sr::platform
