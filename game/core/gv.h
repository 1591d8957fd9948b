#pragma once
// Run-time values shared across the game that are not saved, plus the safe-house economy and
// timing formulas. Everything starts from its default at each launch.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Tracked.h"
#include "game/core/Util.h"

namespace sr {

class Core;
class AudioSource;

// Every value field in declaration order: (type, name, default). One list gives the
// declarations, RestoreDefaults() and visit(), so they cannot drift apart.
#define SR_GV_FIELDS(X)                       \
  X(bool, GAOK, false)                        \
  X(bool, hasAskedRate, false)                \
  X(DateTime, startedGameTime, DateTime{})    \
  X(bool, gameIsOver, false)                  \
  X(std::string, deviceMode, "normal")        \
  X(int32_t, playerHealth, 10)                \
  X(int32_t, maxLevels, 2)                    \
  X(int32_t, streetMax, 2)                    \
  X(int32_t, isGunShop, 0)                    \
  X(int32_t, isStorage, 0)                    \
  X(int32_t, isSafeHouse, 0)                  \
  X(int32_t, isBoss, 0)                       \
  X(int32_t, savedHairID, -1)                 \
  X(int32_t, savedClothes0, -1)               \
  X(int32_t, savedClothes1, -1)               \
  X(int32_t, laserRounds, 0)                  \
  X(int32_t, cityMax, 9)                      \
  X(int32_t, bulletCount, 0)                  \
  X(int32_t, bulletMax, 100)                  \
  X(float, reloadSpeed, 3.0f)                 \
  X(std::string, runnerLoadPath, "")          \
  X(int32_t, zombieColorID, 0)                \
  X(int32_t, streetProgress, 0)               \
  X(int32_t, tempOfferGunID, -1)              \
  X(bool, didRetry, false)                    \
  X(std::string, debugZombiePath, "")         \
  X(bool, doubleSpeedActive, false)           \
  X(DateTime, startTime, DateTime{})

class gv {
 public:
  // Set when Core starts; reads as none once that Core is destroyed.
  inline static eng::Ref<Core> core;

#define SR_GV_DECLARE(type, name, value) inline static type name = value;
  SR_GV_FIELDS(SR_GV_DECLARE)
#undef SR_GV_DECLARE

  static constexpr std::array<std::string_view, 15> manNames{
      "Bob", "Jerry", "Tony",  "Ricky", "Sammy",  "Joe",   "Billy", "Matt",
      "Sam", "Roger", "Sean",  "Miguel", "Willy", "Nate",  "John"};
  static constexpr std::array<std::string_view, 14> womanNames{
      "Sarah", "Cindy", "Rose", "Sandra",  "Donna", "Michelle", "Alexis",
      "Nora",  "Morgan", "Sage", "Tiffany", "Gale",  "Sharon",   "Mindy"};

  // Safe-house economy, from the save record's upgrade levels.
  static int32_t GetSpeedValue();
  static int32_t GetSpeedCost();
  static int32_t GetMaxValue();
  static int32_t GetMaxCost();
  static int32_t GetCashValue();  // capacity of the cash box
  static int32_t GetCashCost();
  static int32_t GetLevelMaxXP(int32_t lvl);

  static int32_t GetIsBossLevel();
  static int32_t GetGunID();  // the lent trial gun while one is lent, else currentGun

  static void ResetStartTime();
  static int32_t GetTimePassed();
  static int32_t GetSecondsPassed(DateTime d1, DateTime d2);
  static void StartLevelTime();
  static float GetLevelTime();

  static void ResetClothesSafe();

  // The full-screen white flash: alpha from amt to 0 over spd seconds.
  static void Flash(float amt = 1, float spd = 1);
  // Plays a sound effect unless audio is off; pitch -1 means a random pitch in [0.8, 1].
  static void PlaySFX(AudioSource& src, float pitch = -1);
  static void SetLanguage(const std::string&) {}
  // -1: a random colour index of the running level's zombie colours; else that index.
  static void SetZombieColor(int32_t id = -1);

  // Back to the launch state (core included); for tests and a fresh boot in the same process.
  static void RestoreDefaults();

  // v(name, field&) for every value field above, in declaration order.
  template <class V>
  static void visit(V&& v) {
#define SR_GV_VISIT(type, name, value) v(#name, name);
    SR_GV_FIELDS(SR_GV_VISIT)
#undef SR_GV_VISIT
  }
};

}  // namespace sr
