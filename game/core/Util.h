#pragma once
// Small shared helpers: uniform vectors, colours from hex strings, haptic pulses kept 0.1 s
// apart, placement copies, a clock that tests can replace, and the countdown text fix-up.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/services/Haptics.h"

namespace eng {
class Object;
}

namespace sr {

// A point in time. UTC instants and local wall-clock times share this type; a local time is
// the wall-clock reading stored as if it were UTC, so differences of two local times are the
// elapsed wall-clock time.
using DateTime = std::chrono::system_clock::time_point;

using HapticType = plat::HapticType;

class Util {
 public:
  using ClockFn = std::function<DateTime()>;

  // True for 0.1 s after each haptic pulse; set and cleared by the vibration lock.
  inline static bool vibrationIsLocked = false;

  static glm::vec3 vect(float val) { return glm::vec3(val, val, val); }

  // "RRGGBB" (also "RGB", "RGBA", "RRGGBBAA"), case-insensitive; the alpha is always replaced
  // by `alpha`. Text that is not hex gives black with that alpha.
  static glm::vec4 GetColor(std::string_view hex, double alpha = 1);

  // Uniform integer in [0, amt).
  static int Rand(int amt);

  // Wall-clock text in the device's culture, or ISO 8601, or month/day/year; nullopt when
  // nothing matches the whole text.
  static std::optional<DateTime> ConvertStringToDateTime(const std::string& _str);

  // Carries a "60" in the second field of "NN:60" into the first ("04:60" -> "05:00") for
  // NN from 00 to 18, as the countdown labels need; any other text comes back unchanged.
  static std::string FixDateString(const std::string& _str);

  static void Setup() {}

  // A pulse when haptics are on and none came in the last 0.1 s; dropped otherwise, not
  // delayed. The lock is Core's (VibrationLock).
  static void Vibrate(HapticType _type);

  // Gives _obj the parent of _ref, then _ref's local scale, Euler angles and position.
  // Shakes the main camera (through the core's camera shake).
  static void ScreenShake();
  static void MirrorRef(eng::Object& _obj, const eng::Object& _ref);

  // The clock. Defaults to the system clock; tests install their own.
  static DateTime UtcNow();
  static DateTime LocalNow();
  static void SetClock(ClockFn utcNow, ClockFn localNow);
  static void ResetClock();

 private:
  inline static ClockFn utcClock_;
  inline static ClockFn localClock_;
};

}  // namespace sr
