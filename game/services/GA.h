#pragma once
// Analytics: level progression events and named design events. Level events are dropped until
// the service is up (gv::GAOK); custom events always pass.
#include <cstdint>
#include <string>

namespace sr {

class GA {
 public:
  // Starts the analytics service (Core.InitServices).
  static void Initialize();

  // "0007" for 7, "0123" for 123, "1234" and longer in full.
  static std::string PaddedLevel(int32_t id);

  static void LogLevelStart(int32_t id);
  static void LogLevelComplete(int32_t id);
  static void LogLevelFail(int32_t id);
  static void LogLevelComplete2(int32_t id, int32_t stars);
  static void LogLevelReplayed(int32_t id);
  static void LogSetStarted(int32_t setID);
  // A design event; a value that truncates to -1 means "no value".
  static void LogCustom(const std::string& name, float value = -1);
  // A design event sent straight to the service, past the GAOK test (the "Suggested" offers).
  static void LogDesignDirect(const std::string& name);
};

}  // namespace sr
