// The bot's answers to the survivor's question, the rating question and the survey: kind and
// harsh answers in turn, yes and no to the rating in turn, a survey answer picked by the
// progress. It waits until the answers have slid in, as a player would.
#include <spdlog/spdlog.h>

#include <cmath>

#include "engine/automation/Console.h"
#include "engine/core/World.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/gv.h"
#include "game/level/AutoPlayer.h"
#include "game/screens/SurveyPopup.h"
#include "game/services/RatePopupChecker.h"
#include "game/survivors/SaveQuestion.h"

namespace sr {

namespace {
bool Shown(const eng::Component* c) { return c && c->object()->activeInHierarchy(); }
}  // namespace

bool AutoPlayer::Questions() {
  Core* core = gv::core.get();
  if (!core) return false;
  if (answerCooldown_ > 0) return Shown(core->saveQuestion.get());
  const SaveData& s = pd::saveData();

  // The question screen is ours from the moment it opens until it closes on its own.
  if (SaveQuestion* q = core->saveQuestion.get(); Shown(q)) {
    if (q->hasSelected) return true;
    if (!q->bottomContent || std::abs(q->bottomContent->localPosition().y) > 1e-3f) return true;
    const bool harsh = (s.hiddenLevelID + answers_) % 2 == 1;
    const char* cmd = harsh ? "saveQuestion1" : "saveQuestion0";
    if (Button("click", cmd)) {
      spdlog::info("autoplay: answered \"{}\"", harsh ? q->answer1Txt->text : q->answer0Txt->text);
      ++answers_;
      answerCooldown_ = 20;
    }
    return true;
  }
  if (RatePopupChecker* r = core->ratePopup.get(); Shown(r)) {
    const char* cmd = s.moralGood >= s.moralBad ? "rateYes" : "rateNo";
    if (Button("click", cmd)) {
      spdlog::info("autoplay: rated with \"{}\"", cmd);
      answerCooldown_ = 20;
      return true;
    }
    return false;
  }
  if (SurveyPopup* p = core->survey.get(); Shown(p)) {
    static const char* kAnswers[] = {"survey0", "survey1", "survey2", "survey3", "survey4"};
    const char* cmd = kAnswers[static_cast<size_t>(s.hiddenLevelID) % 5];
    if (Button("click", cmd)) {
      spdlog::info("autoplay: survey answer \"{}\"", cmd);
      answerCooldown_ = 20;
      return true;
    }
  }
  return false;
}

}  // namespace sr
