#pragma once
// SDL input to the game's terms: mouse and touch become pointer events in virtual screen
// pixels (origin bottom left), a controller moves the reticle and fires, and a few keys
// work the window.
#include <SDL.h>

#include <array>
#include <functional>

#include "engine/core/Math.h"
#include "platform/sdl/ScreenMapping.h"

namespace sr::platform {

enum class PointerPhase : int { Down = 0, Move = 1, Up = 2, Cancel = 3 };

// The mouse is pointer -1; fingers are 0, 1, ... in the order they touch (a lifted finger's
// number is reused by the next one).
inline constexpr int kMousePointer = -1;
inline constexpr int kMaxFingers = 10;

using PointerCallback = std::function<void(int pointerId, int phase, float x, float y)>;

struct InputCallbacks {
  PointerCallback pointer;
  std::function<void(eng::vec2 delta)> aim;  // reticle move this frame, screen pixels
  std::function<void(bool held)> fire;
  std::function<void(int button, bool down)> button;  // other controller buttons (SDL numbering)
  std::function<void()> toggleFullscreen;
  std::function<void()> screenshot;
  std::function<void()> toggleMute;
  std::function<void()> toggleFrameCounter;  // F3
};

class InputMapper {
 public:
  InputCallbacks callbacks;
  float aimSpeed = 1500.0f;  // screen pixels per second at full stick
  float deadZone = 0.2f;

  // Where the view sits in the window (window coordinates), and the virtual screen size.
  void setView(const ViewRect& view, const eng::vec2& windowSize, const eng::vec2& screen);
  // Returns true when the event was used.
  bool handle(const SDL_Event& e);
  // Once per frame: turns the stick into reticle movement.
  void update(float dt);
  // Fingers and mouse currently down, for tests and focus loss.
  int pointersDown() const;
  // Releases every pointer (on focus loss) with a cancel.
  void cancelAll();

  SDL_GameController* controller() const { return pad_; }
  void closeController();

 private:
  void pointer(int id, PointerPhase ph, const eng::vec2& windowPoint);
  int slotFor(SDL_FingerID f, bool create);

  ViewRect view_;
  eng::vec2 window_{1, 1};
  eng::vec2 screen_{1, 1};
  bool mouseDown_ = false;
  std::array<SDL_FingerID, kMaxFingers> fingers_{};
  std::array<bool, kMaxFingers> fingerUsed_{};
  SDL_GameController* pad_ = nullptr;
  SDL_JoystickID padId_ = -1;
  bool firing_ = false;
  float trigger_ = 0;
  bool shoulder_ = false;
  eng::vec2 stick_{0};
};

}  // namespace sr::platform
