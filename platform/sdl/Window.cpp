/*
 * Runs the game inside a desktop window. runWindowed builds a WindowLoop on the stack; its run()
 * opens the context, renderers and sound, then repeats one cycle: poll events, fit the view to the
 * window, step the world, draw, swap, and decide whether to stop. Events travel through the input
 * mapper's callbacks to the world's UI service and the hooks in the options. Screenshots go
 * through the world's FrameCapture system, which is filled from the back buffer just before the
 * swap. Only a successful open() is followed by close(), which saves the window's placement and
 * takes things down in dependency order.
 */
#include "platform/sdl/Window.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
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

// Looks the capture system up without creating it, so the answer is false when the world has none.
// The file is written later, when captureAndSwap finds the request pending.
bool Frontend::requestScreenshot(const std::string& path) {
  auto* fc = world.findSystem<eng::FrameCapture>();
  return fc && fc->request(path);
}

bool Frontend::muted() const { return audio.muted(); }
void Frontend::setMuted(bool m) { audio.setMuted(m); }

namespace {

struct Layout {
  ViewRect view;
  eng::vec2 window{1, 1};
  eng::vec2 screen{1, 1};
  PixelRect pixels;
};

// Works from window units to framebuffer pixels: the view is fitted in window units and then
// scaled by drawable over window size. A 540 x 1170 window with a 1080 x 2340 drawable gives a
// scale of 2 on both axes. The window size is held to at least 1 because it is the divisor.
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

namespace {

// One run of the window: each frame is the phases below in order.
class WindowLoop {
 public:
  WindowLoop(eng::World& world, const WindowOptions& opts) : world_(world), opts_(opts) {}

  int run();

 private:
  bool open();
  void wireInput();
  void pollEvents();
  void windowEvent(const SDL_WindowEvent& e);
  void followWindow();
  void step(float dt);
  void draw();
  void captureAndSwap(const Viewport& vp);
  void drawFrameCounter(const Viewport& vp);
  bool endOfRun();
  void pace();
  // The windowed size and place, as last seen outside fullscreen.
  void notePlacement();
  void close();

  eng::World& world_;
  // Held by reference, as is the world: the caller's options must outlive the loop, and hooks are
  // read from them during the run.
  const WindowOptions& opts_;
  GlContext ctx_;
  Renderer renderer_;
  // ui_ is initialised with a pointer to this font. Being declared first, the font is destroyed
  // after ui_.
  Font font_;
  UiRenderer ui_;
  Audio audio_;
  Haptics haptics_;
  UiPass uiPass_;
  InputMapper input_;
  // Belongs to the world, not to the loop. Null until open() has got as far as fetching it, so
  // code that uses it must run after that.
  eng::FrameCapture* capture_ = nullptr;
  // A pointer's slot is its id plus 1: id -1 uses slot 0 and finger id 3 uses slot 4.
  std::array<eng::vec2, kMaxFingers + 1> lastPointer_{};  // [0] is the mouse
  Layout layout_;
  // Kept between captures so that the buffer can be used again.
  std::vector<uint8_t> pixels_;
  eng::FrameTimes times_;
  std::array<char, 128> counterText_{};
  WindowPlacement placement_;
  bool remember_ = false;
  bool running_ = true;
  bool minimised_ = false;
  bool shotRun_ = false;
  // Set by the capture callback inside draw() and read by endOfRun() straight after, so the
  // request has to be fulfilled within the same frame.
  bool shotWritten_ = false;
  bool showCounter_ = false;
  int shotCounter_ = 0;
  int exitCode_ = 0;
  int frame_ = 0;
};

// Settles the placement first, since the window is created from it, then builds the context, the
// renderer, the font and the UI renderer in that order because the later ones need the earlier.
// Missing controllers, fonts or sound do not stop the run; a failed context or renderer does.
bool WindowLoop::open() {
  // SDL turns the screen saver off by default, and reads this hint when video starts, so it has to
  // be set before the window is made.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    spdlog::warn("window: no controller support ({})", SDL_GetError());
  GlContextOptions co;
  co.title = opts_.title.c_str();
  co.width = opts_.width;
  co.height = opts_.height;
  co.fullscreen = opts_.fullscreen;
  co.msaa = opts_.msaa;
  // A screenshot run neither reads nor writes the remembered placement, so its picture has the
  // size given in the options.
  remember_ = opts_.rememberPlacement && opts_.screenshotFile.empty();
  // Starts from the requested size so that a run spent wholly in fullscreen still has a windowed
  // size to save: notePlacement() leaves width and height alone there.
  placement_ = WindowPlacement{opts_.width, opts_.height, false, 0, 0, opts_.fullscreen};
  if (remember_)
    if (auto saved = loadWindowPlacement(opts_.dataDir)) {
      placement_ = *saved;
      // Either source can ask for fullscreen: a saved false with a requested true opens
      // fullscreen, and so does the reverse.
      placement_.fullscreen = saved->fullscreen || opts_.fullscreen;
      co.width = placement_.width;
      co.height = placement_.height;
      co.fullscreen = placement_.fullscreen;
      co.hasPosition = placement_.hasPosition;
      co.x = placement_.x;
      co.y = placement_.y;
    }
  std::string err;
  if (!ctx_.create(co, &err)) {
    spdlog::error("window: {}", err);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    return false;
  }
  spdlog::info("window: {} on {}, {}x MSAA", ctx_.driver(), ctx_.glRenderer(), ctx_.samples());
  if (!renderer_.init(&err)) {
    spdlog::error("renderer: {}", err);
    return false;
  }
  const std::string fontPath = Font::findFile();
  if (!font_.load(fontPath, &err)) spdlog::warn("text: {} (labels will not show)", err);
  if (!ui_.init(&font_, &err)) {
    spdlog::error("ui renderer: {}", err);
    return false;
  }
  audio_.setMuted(opts_.startMuted);
  // The order of the tests matters: music is started only once the audio device has opened.
  if (opts_.audio && audio_.open() && opts_.music) audio_.setMusicPlaying(true);
  capture_ = &world_.system<eng::FrameCapture>();
  capture_->setRendering(true);
  // What isCanvas picks out is left to uiPass_, which draw() runs after the renderer.
  renderer_.setSkip(&UiPass::isCanvas);
  showCounter_ = opts_.showFrameCounter;
  // Both a file and a frame count above 0 are needed; a file name alone leaves this an ordinary
  // run, though without a remembered placement.
  shotRun_ = !opts_.screenshotFile.empty() && opts_.screenshotFrames > 0;
  return true;
}

void WindowLoop::wireInput() {
  // Pointers go to the UI's input service, as the automation console's do, and to the hook.
  input_.callbacks.pointer = [this](int id, int phase, float x, float y) {
    const size_t slot = static_cast<size_t>(id + 1);
    eng::vec2 p(x, y);
    // A cancel is reported at the pointer's last recorded place instead of the one passed in, so
    // the release below happens where the pointer was.
    if (phase == static_cast<int>(PointerPhase::Cancel) && slot < lastPointer_.size()) p = lastPointer_[slot];
    if (slot < lastPointer_.size()) lastPointer_[slot] = p;
    // Leaves before the hook as well as the UI, so a replay sees no pointer from either route. The
    // position has already been recorded.
    if (!opts_.deliverPointers) return;
    auto& ui = world_.system<eng::UiInput>();
    switch (static_cast<PointerPhase>(phase)) {
      case PointerPhase::Down: ui.pointerDown(id, p); break;
      case PointerPhase::Move: ui.pointerMove(id, p); break;
      case PointerPhase::Up:
      // The UI service gets a cancel as an ordinary release; the hook below still receives the
      // original phase.
      case PointerPhase::Cancel: ui.pointerUp(id, p); break;
    }
    if (opts_.onPointer) opts_.onPointer(id, phase, p.x, p.y);
  };
  input_.callbacks.aim = opts_.onAim;
  input_.callbacks.fire = opts_.onFire;
  input_.callbacks.button = opts_.onButton;
  input_.callbacks.toggleFullscreen = [this] {
    // Taken before the switch, while the windowed size and position can still be read. On the way
    // back from fullscreen it changes only the flag and keeps the earlier size.
    notePlacement();
    const bool full = (SDL_GetWindowFlags(ctx_.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(ctx_.window(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  };
  input_.callbacks.screenshot = [this] {
    const std::string path = screenshotPath(opts_.dataDir, ++shotCounter_);
    // The callback runs once the frame has been read back, not here, so the outcome is logged
    // after the file has been tried.
    capture_->request(path, [](const std::string& p, bool ok) {
      if (ok) spdlog::info("screenshot: {}", p);
      else spdlog::error("screenshot: could not write {}", p);
    });
  };
  input_.callbacks.toggleMute = [this] {
    // The early return leaves both the window's mute and onMuteChanged alone, so the setting is
    // not toggled in two places.
    if (opts_.onToggleMute) {
      opts_.onToggleMute();
      return;
    }
    audio_.setMuted(!audio_.muted());
    if (opts_.onMuteChanged) opts_.onMuteChanged(audio_.muted());
  };
  input_.callbacks.toggleFrameCounter = [this] { showCounter_ = !showCounter_; };
}

void WindowLoop::windowEvent(const SDL_WindowEvent& e) {
  // A hook replaces the world's own notice; the two are not both called.
  auto focus = [&](bool f) { opts_.onFocus ? opts_.onFocus(f) : world_.notifyFocus(f); };
  auto pause = [&](bool p) { opts_.onPause ? opts_.onPause(p) : world_.notifyPause(p); };
  switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: focus(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Held input is let go before the game hears of the lost focus, because the matching
      // releases may go to another window.
      input_.cancelAll();
      focus(false);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      minimised_ = true;
      pause(true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      // SDL also sends this event when a maximised window returns to its normal size, so the pause
      // is lifted only if a minimise came before.
      if (minimised_) pause(false);
      minimised_ = false;
      break;
    default: break;
  }
}

void WindowLoop::pollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      opts_.onQuit ? opts_.onQuit() : world_.notifyQuit();
      // The queue is still drained after a quit; run() checks the flag before it steps or draws
      // again.
      running_ = false;
    } else if (e.type == SDL_WINDOWEVENT) {
      windowEvent(e.window);
    } else if (e.type == SDL_CONTROLLERDEVICEADDED || e.type == SDL_CONTROLLERDEVICEREMOVED) {
      // The input mapper goes first, since haptics is then given whatever controller the mapper
      // holds after the change.
      input_.handle(e);
      haptics_.setController(input_.controller());
    } else {
      input_.handle(e);
    }
  }
}

// The view follows the window every frame (resizes, fullscreen, high-DPI moves).
void WindowLoop::followWindow() {
  layout_ = measure(ctx_, opts_.layout);
  eng::Camera::setScreenSize(static_cast<int>(layout_.screen.x), static_cast<int>(layout_.screen.y));
  input_.setView(layout_.view, layout_.window, layout_.screen);
}

// onFrame gets the step chosen by the loop, and frameDt may then replace it for the world alone.
// With a loop step of 0.020 and a recorded 0.016, onFrame sees 0.020 and the world advances by
// 0.016.
void WindowLoop::step(float dt) {
  input_.update(dt);
  if (opts_.onFrame) opts_.onFrame(world_, dt);
  if (opts_.frameDt) dt = opts_.frameDt(dt);
  world_.frame(dt);
}

void WindowLoop::draw() {
  // Counted before the minimised test, so a limit on frames is still reached while nothing is
  // drawn.
  ++frame_;
  if (minimised_) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  int dw = 1, dh = 1;
  ctx_.drawableSize(dw, dh);
  const Viewport vp{layout_.pixels.x, layout_.pixels.y, layout_.pixels.w, layout_.pixels.h};
  if (vp.x > 0 || vp.y > 0 || vp.w < dw || vp.h < dh) {
    // Black bars; the view itself is cleared by the renderer.
    glViewport(0, 0, dw, dh);
    // glClear obeys the scissor box but not the viewport, so a scissor left on would keep the bars
    // from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  renderer_.render(world_, vp);
  // The order sets what lies on top: the 3D view, the game's canvases, the onDrawUi overlay, then
  // the frame counter. The capture comes last and so includes them.
  uiPass_.draw(world_, renderer_, ui_, vp);
  const eng::vec2 canvas = canvasSize(layout_.screen, opts_.layout.canvasWidth);
  if (opts_.onDrawUi) {
    ui_.begin(vp, canvas);
    opts_.onDrawUi(ui_, canvas);
    ui_.end();
  }
  if (showCounter_) drawFrameCounter(vp);
  captureAndSwap(vp);
}

void WindowLoop::drawFrameCounter(const Viewport& vp) {
  // Means over the last second, so the figures can be read; formatted into a fixed buffer.
  const eng::FrameTimes::Recent r = times_.recent(60);
  // An interval of 16.7 ms gives about 60 fps; with nothing measured yet the interval is 0, and 0
  // is shown instead of dividing by it.
  const double fps = r.intervalMs > 0 ? 1000.0 / r.intervalMs : 0;
  std::snprintf(counterText_.data(), counterText_.size(), "%.0f fps  %.1f ms  work %.1f ms  worst %.1f ms", fps,
                r.intervalMs, r.workMs, r.worstIntervalMs);
  const eng::vec2 canvas = canvasSize(layout_.screen, opts_.layout.canvasWidth);
  TextStyle style;
  style.size = 34;
  style.h = HAlign::Left;
  style.v = VAlign::Top;
  // Turns orange when the worst recent interval passes the budget by more than 1 ms, which keeps
  // small timing jitter from changing the colour.
  style.color = r.worstIntervalMs > eng::FrameTimes::kFrameBudgetMs + 1 ? eng::vec4(1, 0.55f, 0.3f, 1)
                                                                       : eng::vec4(0.75f, 1, 0.75f, 1);
  style.outline = 0.12f;
  ui_.begin(vp, canvas);
  ui_.text(counterText_.data(), Affine2{}, eng::vec2(16, canvas.y - 60), eng::vec2(canvas.x - 16, canvas.y - 12),
           style);
  ui_.end();
}

void WindowLoop::captureAndSwap(const Viewport& vp) {
  // Asked for in the very frame that reaches the count, so the block below fulfils it before
  // endOfRun() looks at the result. With 3 frames requested, the third is the one written.
  if (shotRun_ && frame_ >= opts_.screenshotFrames)
    capture_->request(opts_.screenshotFile, [this](const std::string&, bool ok) { shotWritten_ = ok; });
  if (capture_->hasPending()) {
    // Read before the swap, because the back buffer's contents are undefined afterwards. The
    // rectangle is the view's, which leaves the bars out of the picture.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    readPixels(vp.x, vp.y, vp.w, vp.h, pixels_);
    capture_->fulfil([&](const std::string& path) { return writePng(path, vp.w, vp.h, pixels_); });
  }
  ctx_.swap();
}

// Called after draw(). The screenshot count is tested first because it alone can change the exit
// code; an unset finished hook means the run carries on.
bool WindowLoop::endOfRun() {
  if (shotRun_ && frame_ >= opts_.screenshotFrames) {
    if (!shotWritten_) {
      spdlog::error("screenshot: could not write {}", opts_.screenshotFile);
      exitCode_ = 1;
    } else {
      spdlog::info("screenshot: {} after {} frames", opts_.screenshotFile, frame_);
    }
    return true;
  }
  if (opts_.maxFrames > 0 && frame_ >= opts_.maxFrames) return true;
  return opts_.finished && opts_.finished();
}

void WindowLoop::notePlacement() {
  SDL_Window* win = ctx_.window();
  placement_.fullscreen = (SDL_GetWindowFlags(win) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  // In fullscreen the window's size is the desktop's, so the last windowed values are kept for the
  // next run.
  if (placement_.fullscreen) return;
  SDL_GetWindowSize(win, &placement_.width, &placement_.height);
  SDL_GetWindowPosition(win, &placement_.x, &placement_.y);
  placement_.hasPosition = true;
}

// Placement is read while the window still exists, and the UI and main renderer shut down while
// their GL context does. The context therefore goes after them.
void WindowLoop::close() {
  if (remember_) {
    notePlacement();
    saveWindowPlacement(opts_.dataDir, placement_);
  }
  capture_->setRendering(false);
  input_.closeController();
  audio_.close();
  ui_.shutdown();
  renderer_.shutdown();
  ctx_.destroy();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int WindowLoop::run() {
  if (!open()) return 1;
  // Holds references to this loop's members, so the game must not use it once run() has returned.
  Frontend fe{audio_, haptics_, renderer_, ui_, world_};
  wireInput();
  // Done before onStart so that the game finds the camera's screen size already set.
  followWindow();
  if (opts_.onStart) opts_.onStart(fe);

  // A fixed step depends on the frame rate, not the clock: a target of 0 falls back to 60, so the
  // world advances by 1/60 s.
  const bool fixed = opts_.fixedStep || shotRun_;
  const int fps = opts_.targetFps > 0 ? opts_.targetFps : 60;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  const bool paced = opts_.targetFps > 0 && !shotRun_;
  const auto runStart = Clock::now();
  auto last = runStart;
  auto next = runStart + period;
  bool first = true;

  while (running_) {
    const auto t0 = Clock::now();
    pollEvents();
    if (!running_) break;
    // Placed after polling, so a resize just received already applies to this frame's drawing.
    followWindow();
    const float realDt = std::chrono::duration<float>(t0 - last).count();
    step(fixed ? 1.0f / static_cast<float>(fps) : realDt);
    draw();
    // The first interval has no frame before it to be measured from.
    const double workMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    // The interval runs from one frame's start to the next and so includes the sleep, while the
    // work time stops before it. The first frame uses its work time for both.
    times_.add(first ? workMs : std::chrono::duration<double, std::milli>(t0 - last).count(), workMs);
    first = false;
    last = t0;
    if (endOfRun()) break;
    if (paced) {
      // Sleep to the next frame's start; if far behind, start counting again from now.
      if (Clock::now() < next) std::this_thread::sleep_until(next);
      next += period;
      // At 60 fps the period is about 16.7 ms. A first frame of 20 ms skips the sleep and aims for
      // 33.3, making up the delay; one of 40 ms would still be behind at 33.3, so the target
      // becomes about 56.7 and no burst of short frames follows.
      if (next < Clock::now()) next = Clock::now() + period;
    }
  }

  if (opts_.stats) {
    // The floor keeps the division below from being by zero.
    const double wall = std::max(1e-9, std::chrono::duration<double>(Clock::now() - runStart).count());
    opts_.stats->times = times_.summary();
    opts_.stats->frames = static_cast<int>(times_.frames());
    opts_.stats->fps = static_cast<double>(times_.frames()) / wall;
  }
  close();
  return exitCode_;
}

}  // namespace

int runWindowed(eng::World& world, const WindowOptions& opts) {
  WindowLoop loop(world, opts);
  return loop.run();
}

}  // namespace sr::platform
