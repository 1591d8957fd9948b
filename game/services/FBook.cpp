/*
 * Forwards app events to the platform service. Without a service the calls do nothing, and Init
 * then never runs its callback, so callers can't count on it being called.
 */
#include "game/services/FBook.h"

#include "platform/services/Services.h"

namespace sr {

namespace {
plat::AppEventsService* Service() { return plat::services().appEvents.get(); }
}  // namespace

bool FBook::IsInitialized() {
  auto* s = Service();
  return s && s->initialized();
}

void FBook::Init(std::function<void()> done) {
  if (auto* s = Service()) s->initialize(std::move(done));
}

void FBook::ActivateApp() {
  if (auto* s = Service()) s->activateApp();
}

void FBook::LogRewardedEvent(const std::string& _type, const std::string& rewardedName) {
  if (!IsInitialized()) return;
  Service()->logEvent(_type, {{"RewardedName", rewardedName}});
}

}  // namespace sr
