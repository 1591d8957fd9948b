#pragma once
// Haptic pulses. Headless there is nothing to shake; the window layer installs controller
// rumble. The game's own 0.1 s spacing sits above this layer.
#include <vector>

namespace plat {

enum class HapticType { Selection, LightImpact, MediumImpact, HeavyImpact };

class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void pulse(HapticType type) = 0;
};

class NoHaptics : public Haptics {
 public:
  void pulse(HapticType) override {}
};

// Keeps every pulse asked for; for tests and tools.
class RecordingHaptics : public Haptics {
 public:
  void pulse(HapticType type) override { pulses.push_back(type); }
  std::vector<HapticType> pulses;
};

}  // namespace plat
