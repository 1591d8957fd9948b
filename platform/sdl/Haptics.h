#pragma once
// Haptic pulses as controller rumble, rising in strength and length from selection to heavy.
// With no controller (or headless) a pulse does nothing.
#include <cstdint>

struct _SDL_GameController;

namespace sr::platform {

enum class HapticPulse { Selection, Light, Medium, Heavy };

struct Rumble {
  uint16_t low = 0;   // low-frequency motor
  uint16_t high = 0;  // high-frequency motor
  uint32_t ms = 0;
};

// The rumble for a pulse.
Rumble rumbleFor(HapticPulse p);

class Haptics {
 public:
  void setController(_SDL_GameController* pad) { pad_ = pad; }
  // False when there is no device or it refused.
  bool pulse(HapticPulse p);

 private:
  _SDL_GameController* pad_ = nullptr;
};

}  // namespace sr::platform
