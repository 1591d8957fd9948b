/*
 * Turns SDL events into the game's callbacks. handle updates the stored mouse, finger, trigger,
 * shoulder and stick state: pointer events go out at once, mapped to the virtual screen, and a
 * change of fire goes out after the switch. The stick is just stored until update turns it into
 * aim once a frame. setView must come before pointer events and again when the window changes,
 * since hit tests and mapping use what it stores.
 */
#include "platform/sdl/Input.h"

#include <cmath>

namespace sr::platform {

using eng::vec2;

void InputMapper::setView(const ViewRect& view, const vec2& windowSize, const vec2& screen) {
  view_ = view;
  window_ = windowSize;
  screen_ = screen;
}

void InputMapper::pointer(int id, PointerPhase ph, const vec2& wp) {
  if (!callbacks.pointer) return;
  const vec2 s = windowToScreen(wp, view_, screen_);
  callbacks.pointer(id, static_cast<int>(ph), s.x, s.y);
}

// Looks for the finger first, so a known one keeps its number, and then takes the lowest free
// slot. Gives -1 for an unknown finger without create, or when all the slots are taken.
int InputMapper::slotFor(SDL_FingerID f, bool create) {
  for (int i = 0; i < kMaxFingers; ++i)
    if (fingerUsed_[static_cast<size_t>(i)] && fingers_[static_cast<size_t>(i)] == f) return i;
  if (!create) return -1;
  for (int i = 0; i < kMaxFingers; ++i)
    if (!fingerUsed_[static_cast<size_t>(i)]) {
      fingerUsed_[static_cast<size_t>(i)] = true;
      fingers_[static_cast<size_t>(i)] = f;
      return i;
    }
  return -1;
}

int InputMapper::pointersDown() const {
  int n = mouseDown_ ? 1 : 0;
  for (bool u : fingerUsed_) n += u;
  return n;
}

// Each pointer is marked up before its callback runs. A later release from SDL then finds nothing
// down and is dropped. The 0, 0 sent with a cancel is not a position.
void InputMapper::cancelAll() {
  if (mouseDown_) {
    mouseDown_ = false;
    if (callbacks.pointer) callbacks.pointer(kMousePointer, static_cast<int>(PointerPhase::Cancel), 0, 0);
  }
  for (int i = 0; i < kMaxFingers; ++i)
    if (fingerUsed_[static_cast<size_t>(i)]) {
      fingerUsed_[static_cast<size_t>(i)] = false;
      if (callbacks.pointer) callbacks.pointer(i, static_cast<int>(PointerPhase::Cancel), 0, 0);
    }
  if (firing_ && callbacks.fire) callbacks.fire(false);
  firing_ = false;
}

void InputMapper::closeController() {
  if (pad_) SDL_GameControllerClose(pad_);
  pad_ = nullptr;
  padId_ = -1;
  // Otherwise a stick that was off centre when the controller went would keep moving the reticle
  // in update.
  stick_ = vec2(0);
}

bool InputMapper::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Mouse events made up from touches would count every tap twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      const vec2 wp(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        // A press has to start inside the view, but moves and the release are not tested, so a
        // drag may run out over the bars and still end properly.
        if (mouseDown_ || !view_.contains(wp)) return false;
        mouseDown_ = true;
        pointer(kMousePointer, PointerPhase::Down, wp);
      } else {
        if (!mouseDown_) return false;
        mouseDown_ = false;
        pointer(kMousePointer, PointerPhase::Up, wp);
      }
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
      pointer(kMousePointer, PointerPhase::Move, vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touches made up from the mouse (SDL_HINT_MOUSE_TOUCH_EVENTS) already came as mouse.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
      // SDL gives touches as fractions of the window: (0.5, 0.25) in 1600x900 is (800, 225).
      const vec2 wp(e.tfinger.x * window_.x, e.tfinger.y * window_.y);
      if (e.type == SDL_FINGERDOWN) {
        if (!view_.contains(wp)) return false;
        const int slot = slotFor(e.tfinger.fingerId, true);
        if (slot < 0) return false;
        pointer(slot, PointerPhase::Down, wp);
      } else {
        const int slot = slotFor(e.tfinger.fingerId, false);
        if (slot < 0) return false;
        if (e.type == SDL_FINGERUP) {
          fingerUsed_[static_cast<size_t>(slot)] = false;
          pointer(slot, PointerPhase::Up, wp);
        } else {
          pointer(slot, PointerPhase::Move, wp);
        }
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // The first controller keeps its place; others are ignored while it is open.
      if (!pad_) {
        // Here which is a device index, but on removal it is an instance id, so the id is fetched
        // now for that comparison.
        pad_ = SDL_GameControllerOpen(e.cdevice.which);
        if (pad_) padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
      }
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (pad_ && e.cdevice.which == padId_) {
        if (firing_ && callbacks.fire) callbacks.fire(false);
        firing_ = false;
        closeController();
      }
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      const float v = static_cast<float>(e.caxis.value) / 32767.0f;
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: stick_.x = v; break;
        case SDL_CONTROLLER_AXIS_LEFTY: stick_.y = v; break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: trigger_ = v; break;
        default: return false;
      }
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) {
        // Leaves the switch instead of returning, to reach the fire test below, as the axis case
        // does.
        shoulder_ = down;
        break;
      }
      if (callbacks.button) callbacks.button(e.cbutton.button, down);
      return true;
    }
    case SDL_KEYDOWN:
      if (e.key.repeat) return false;
      switch (e.key.keysym.sym) {
        case SDLK_F11: if (callbacks.toggleFullscreen) callbacks.toggleFullscreen(); return true;
        case SDLK_F12: if (callbacks.screenshot) callbacks.screenshot(); return true;
        case SDLK_m: if (callbacks.toggleMute) callbacks.toggleMute(); return true;
        case SDLK_F3: if (callbacks.toggleFrameCounter) callbacks.toggleFrameCounter(); return true;
        default: return false;
      }
    default:
      return false;
  }
  // Fire follows the trigger (with some hysteresis) or the right shoulder.
  const bool want = shoulder_ || trigger_ > (firing_ ? 0.3f : 0.5f);
  // At 0.4 a trigger on its way down does not fire yet, while one already firing holds. Reporting
  // changes alone keeps a stream of axis events from repeating the callback.
  if (want != firing_) {
    firing_ = want;
    if (callbacks.fire) callbacks.fire(firing_);
  }
  return true;
}

void InputMapper::update(float dt) {
  const float len = glm::length(stick_);
  // Being past the dead zone also keeps the division by len below away from zero.
  if (len <= deadZone || !callbacks.aim) return;
  // Rescaled past the dead zone and squared, for fine aim near the centre.
  const float t = std::min(1.0f, (len - deadZone) / (1.0f - deadZone));
  // At half stick t is (0.5 - 0.2) / 0.8 = 0.375, and its square 0.14 gives about 211 of the 1500
  // pixels a second.
  const vec2 dir = stick_ / len;
  // Stick y grows downwards; the screen's grows upwards.
  callbacks.aim(vec2(dir.x, -dir.y) * (t * t * aimSpeed * dt));
}

}  // namespace sr::platform
