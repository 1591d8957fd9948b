#pragma once
// App events: named events with string parameters.
#include <functional>
#include <string>

namespace sr {

class FBook {
 public:
  static bool IsInitialized();
  // Starts the service; done runs once it is up.
  static void Init(std::function<void()> done);
  static void ActivateApp();

  // App event _type with the one parameter "RewardedName", once the service is up.
  static void LogRewardedEvent(const std::string& _type, const std::string& rewardedName);

  static void BasicEvent(const std::string&) {}
  static void LogAchieveLevelEvent(const std::string&) {}
  static void LogFailLevelEvent(const std::string&) {}
  static void LogRewardVideoEvent(const std::string&) {}
  static void LogStartLevelEvent(const std::string&) {}
};

}  // namespace sr
