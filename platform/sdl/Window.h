#pragma once
// The desktop game window: runs the world at a paced 60 frames per second (vertical sync off),
// draws it, and turns SDL's window, mouse, touch, controller and keyboard events into the
// game's notices and pointer events.
#include <functional>
#include <string>

#include "engine/core/FrameTimes.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "platform/sdl/Input.h"
#include "platform/sdl/ScreenMapping.h"

namespace sr::platform {

class Audio;
class Haptics;
class Renderer;
class UiRenderer;

// The run's frame-time figures (see eng::FrameTimes) and its frame rate over wall time.
struct FrameStats {
  int frames = 0;
  eng::FrameTimeSummary times;
  double fps = 0;  // frames per second of wall time over the run
};

// What the running window offers the game: sound, rumble, drawing and screenshots.
struct Frontend {
  Audio& audio;
  Haptics& haptics;
  Renderer& renderer;
  UiRenderer& ui;
  eng::World& world;
  // Writes the next drawn frame (the game view, without the bars) to path.
  bool requestScreenshot(const std::string& path);
  bool muted() const;
  void setMuted(bool muted);
};

struct WindowOptions {
  std::string title = "Street Rescue";
  int width = 540;
  int height = 1170;
  bool fullscreen = false;
  int msaa = 0;  // multisampling costs more than it gives on a software renderer
  int targetFps = 60;  // the frame limiter; 0 runs unpaced
  ScreenLayout layout;

  // --screenshot FILE --frames N: draw N frames, write FILE, return (non-zero if writing failed).
  std::string screenshotFile;
  int screenshotFrames = 0;
  // Stops after this many frames when above 0.
  int maxFrames = 0;
  // Steps the world by exactly 1 / targetFps (or 1/60) per frame, whatever the clock says;
  // screenshot runs always do, so the same seed gives the same picture.
  bool fixedStep = false;
  std::string dataDir;  // F12 screenshots go here
  // Restores the window's size, position and fullscreen state from dataDir/window.json and
  // writes them back when the window closes (not on screenshot runs). An explicit fullscreen
  // request wins over the remembered state.
  bool rememberPlacement = false;
  bool showFrameCounter = false;  // the on-screen frame-time counter; F3 toggles it
  // False for replays: the window's touches and clicks do not reach the game.
  bool deliverPointers = true;

  bool audio = true;
  bool music = true;
  bool startMuted = false;

  // --- hooks ---
  // Once the window, GL and audio exist: register services with the game here.
  std::function<void(Frontend&)> onStart;
  // Every frame, before the world steps (realDt in seconds).
  std::function<void(eng::World&, float realDt)> onFrame;
  // After onFrame: the step the world takes this frame, given the one the clock chose (replays
  // step by the recorded ones).
  std::function<float(float dt)> frameDt;
  // After each frame: true ends the run (an autoplay that has played its levels).
  std::function<bool()> finished;
  // Every frame after the 3D view, to draw overlay primitives (canvas size given).
  std::function<void(UiRenderer&, const eng::vec2& canvas)> onDrawUi;
  // Window notices; when unset they go to world.notifyFocus / notifyPause / notifyQuit.
  std::function<void(bool focused)> onFocus;
  std::function<void(bool paused)> onPause;
  std::function<void()> onQuit;
  // Pointer events in virtual screen pixels (origin bottom left).
  PointerCallback onPointer;
  // Controller: reticle movement (screen pixels this frame), fire held, other buttons.
  std::function<void(eng::vec2)> onAim;
  std::function<void(bool)> onFire;
  std::function<void(int button, bool down)> onButton;
  std::function<void(bool muted)> onMuteChanged;
  // The mute key; when set it replaces the window's own mute (the game keeps the setting).
  std::function<void()> onToggleMute;
  // Filled in when the run ends.
  FrameStats* stats = nullptr;
};

// Runs until the window closes (or the screenshot/frame count is reached). Returns the exit
// code: 0, or 1 when no window could be made or a screenshot could not be written.
int runWindowed(eng::World& world, const WindowOptions& opts);

}  // namespace sr::platform
