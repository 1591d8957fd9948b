/*
 * Looks up fixed motor strengths and a duration for each pulse kind and plays them on a controller
 * that it borrows and never closes.
 */
#include "platform/sdl/Haptics.h"

#include <SDL.h>

namespace sr::platform {

Rumble rumbleFor(HapticPulse p) {
  switch (p) {
    case HapticPulse::Selection: return {0, 9000, 18};
    case HapticPulse::Light: return {6000, 16000, 30};
    case HapticPulse::Medium: return {20000, 28000, 55};
    case HapticPulse::Heavy: return {48000, 40000, 90};
  }
  return {};
}

bool Haptics::pulse(HapticPulse p) {
  if (!pad_) return false;
  const Rumble r = rumbleFor(p);
  // SDL returns 0 on success and -1 if rumble is unsupported.
  return SDL_GameControllerRumble(pad_, r.low, r.high, r.ms) == 0;
}

}  // namespace sr::platform
