// The bot's side of a rescue: it taps the grab inside the window most of the time and misses
// on purpose one grab in three so the second chance is played too, takes and declines that
// chance in turn, picks the free and the rewarded survivor in turn (by the progress too, so
// successive runs on one save play both), and stops before a boss fight, which comes with a
// later part of the game.
#include <spdlog/spdlog.h>

#include <cmath>

#include "engine/automation/Console.h"
#include "engine/core/World.h"
#include "game/core/Core.h"
#include "game/core/MainUI.h"
#include "game/core/DataManager.h"
#include "game/core/gv.h"
#include "game/level/AutoPlayer.h"
#include "game/screens/Home.h"
#include "game/screens/LevelComplete.h"
#include "game/screens/Retry.h"
#include "game/survivors/GrabMeter.h"
#include "game/survivors/SaveQuestion.h"

namespace sr {

namespace {
bool Shown(const eng::Component* c) { return c && c->object()->activeInHierarchy(); }

const char* StreetEnd() {
  if (gv::isBoss == 1) return "the boss fight";
  return nullptr;
}
}  // namespace

bool AutoPlayer::Rescue() {
  Core* core = gv::core.get();
  if (!core) return false;

  // The grab: wait for the arrows to be where this grab wants them.
  if (GrabMeter* m = core->mainUI ? core->mainUI->grabMeter.get() : nullptr;
      Shown(m) && m->grabBtn && m->grabBtn->activeInHierarchy() && m->arrows) {
    // A third of the grabs miss, chosen from the progress so that a replay misses the same ones.
    const bool miss = (pd::saveData().hiddenLevelID + grabs_) % 3 == 1;
    const float x = m->arrows->localPosition().x;
    const bool now = miss ? std::abs(x) > 0.15f : std::abs(x) < 0.035f;
    if (now && Button("down", "grabMeter")) {
      spdlog::info("autoplay: grab {} at {:.3f}{}", grabs_ + 1, x, miss ? " (a planned miss)" : "");
      ++grabs_;
      return true;
    }
    return false;
  }

  if (answerCooldown_ > 0) return false;

  // The second chance: taken, then declined, in turn. The decline shows after 2 s.
  if (RetryReward* rr = core->retryReward.get(); Shown(rr)) {
    const bool take = (pd::saveData().hiddenLevelID / 2 + secondChances_) % 2 == 0;
    if (Button("click", take ? "retryRewardYes" : "retryRewardNoThanks")) {
      spdlog::info("autoplay: second chance {}", take ? "taken" : "declined");
      ++secondChances_;
      answerCooldown_ = 20;
      return true;
    }
    return false;
  }

  // The end of the street: its event is not part of the game yet, so the bot stops there (the
  // home screen offers the next choice in the event's place; that is for a player to take).
  if (const char* event = StreetEnd()) streetEnd_ = event;
  if (streetEnd_ && !Shown(core->levelComplete.get()) && !Shown(core->saveQuestion.get())) {
    if (streetEndSince_ < 0) streetEndSince_ = world_.time();
    if (world_.time() - streetEndSince_ > 5.0) {
      Stop(std::string("end of the street: ") + streetEnd_ + " is not part of the game yet");
    }
    return true;  // waiting here: no other screen is answered meanwhile
  }
  streetEndSince_ = -1;

  // The choice of the next survivor: free and rewarded in turn.
  if (Home* h = core->home.get(); Shown(h) && h->bottomContent && h->bottomContent->activeInHierarchy()) {
    const char* cmd = (pd::saveData().hiddenLevelID / 2 + picks_) % 2 == 0 ? "homeChoice0" : "homeChoice1";
    if (Button("click", cmd)) {
      spdlog::info("autoplay: picked \"{}\"", cmd);
      ++picks_;
      answerCooldown_ = 20;
      return true;
    }
  }
  return false;
}

}  // namespace sr
