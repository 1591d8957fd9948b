/*
 * Turns level numbers and names into analytics events and hands them to the platform service, or
 * does nothing if there is none. Level and set events test gv::GAOK first, in Progression or in
 * the method itself, while LogCustom and LogDesignDirect skip that test. Design events end in
 * Design, where an empty optional means no value.
 */
#include "game/services/GA.h"

#include <cmath>
#include <optional>
#include <spdlog/spdlog.h>

#include "game/core/DataManager.h"
#include "game/core/gv.h"
#include "platform/services/Services.h"

namespace sr {

namespace {

plat::AnalyticsService* Service() { return plat::services().analytics.get(); }

void Progression(plat::Progression status, const char* logHead, int32_t id) {
  // Returns before the log line, so a dropped event doesn't show up in the log either.
  if (!gv::GAOK) return;
  const std::string padded = GA::PaddedLevel(id);
  spdlog::info("{}{}", logHead, padded);
  if (auto* s = Service()) s->progression(status, "Level " + padded);
}

void Design(const std::string& name, std::optional<float> value) {
  if (auto* s = Service()) s->design(name, value);
}

}  // namespace

void GA::Initialize() {
  if (auto* s = Service()) s->initialize();
}

// Zeros fill the number up to four characters: 42 is below 100, so it gets two and becomes 0042.
std::string GA::PaddedLevel(int32_t id) {
  const std::string digits = std::to_string(id);
  if (id < 10) return "000" + digits;
  if (id < 100) return "00" + digits;
  if (id < 1000) return "0" + digits;
  return digits;
}

void GA::LogLevelStart(int32_t id) { Progression(plat::Progression::Start, "== LEVEL START: ", id); }

void GA::LogLevelComplete(int32_t id) {
  Progression(plat::Progression::Complete, "== LEVEL COMPLETE: ", id);
}

void GA::LogLevelFail(int32_t id) { Progression(plat::Progression::Fail, "== LEVEL FAIL: ", id); }

void GA::LogLevelComplete2(int32_t id, int32_t stars) {
  if (!gv::GAOK) return;
  Design("Level Complete 2:" + std::to_string(id) + ":" + std::to_string(stars), std::nullopt);
}

void GA::LogLevelReplayed(int32_t id) {
  if (!gv::GAOK) return;
  Design("Level Replayed:" + std::to_string(id), std::nullopt);
}

// Carries the seconds played as its value, unlike the other gated design events.
void GA::LogSetStarted(int32_t setID) {
  if (!gv::GAOK) return;
  Design("Set Started:" + std::to_string(setID),
         static_cast<float>(pd::saveData().secondsPlayedGame));
}

void GA::LogCustom(const std::string& name, float value) {
  // Logged apart from the sending, so the line appears even without a service.
  spdlog::info("**** GA **** :: {}  val: {}", name, value);
  // Truncation toward zero: -1.5 counts as -1 (no value), -0.5 as 0 (a value).
  if (std::trunc(value) == -1.0f)
    Design(name, std::nullopt);
  else
    Design(name, value);
}

void GA::LogDesignDirect(const std::string& name) { Design(name, std::nullopt); }

}  // namespace sr
