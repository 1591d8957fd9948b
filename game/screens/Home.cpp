/*
 * Decides what follows a finished level and carries it out. Open may first stop at the rating or
 * survey popup; ProgressAfterRate then lets CheckEndLevel start a boss or street-end event, and
 * only if none takes over are two survivors set up and shown. A pick stores the survivor's path in
 * gv::runnerLoadPath, and DelayedStart begins the level a moment later. Steps are chained by
 * delayed invokes, while the gv flags, the save record and the level runner are shared with the
 * rest of the game.
 */
#include "game/screens/Home.h"

#include <spdlog/spdlog.h>

#include <array>
#include <utility>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/Tweens.h"
#include "game/core/DataManager.h"
#include "game/core/gv.h"
#include "game/level/LevelDetails.h"
#include "game/armoury/Vehicle.h"
#include "game/combat/Gun.h"
#include "game/combat/TouchDragger.h"
#include "game/core/Core.h"
#include "game/core/MainUI.h"
#include "game/core/Progression.h"
#include "game/core/Shown.h"
#include "game/core/Wiring.h"
#include "game/level/LevelRunner.h"
#include "game/level/Runner_SceneManager.h"
#include "game/screens/BannerDisplay.h"
#include "game/screens/SimpleLevelBar.h"
#include "game/services/FBook.h"
#include "game/services/GA.h"
#include "game/screens/SurveyPopup.h"
#include "game/services/GoogReview.h"
#include "game/services/RatePopupChecker.h"
#include "game/survivors/RunningMan.h"

namespace sr {

using eng::Ease;
using eng::vec3;

namespace {

// Where a card's name comes from: a random pick from one of the two gv lists, or the fixed text of
// the table row.
enum class Names { Man, Woman, Fixed };
struct Kind {
  std::string_view path;
  Names names;
  std::string_view fixed;
  int32_t reward;
};
// A path that is offered needs a row here, or its card gets no name and keeps the reward it had
// before.
constexpr std::array<Kind, 7> kKinds{{
    {"RunningMan", Names::Man, "", 100},
    {"RunningWoman", Names::Woman, "", 100},
    {"RunningKid", Names::Man, "", 250},
    {"RunningDog", Names::Fixed, "Dog", 260},
    {"RunningWomanBaby", Names::Fixed, "Baby", 275},
    {"RunningKidDog", Names::Man, "", 280},
    {"RunningGirl", Names::Woman, "", 300},
}};

// Exact match on the path; nullptr for an unknown one, which callers have to handle.
const Kind* KindOf(std::string_view path) {
  for (const Kind& k : kKinds)
    if (k.path == path) return &k;
  return nullptr;
}

template <size_t N>
std::string PickName(const std::array<std::string_view, N>& list) {
  return std::string(list[static_cast<size_t>(eng::random().range(0, static_cast<int32_t>(N)))]);
}

// ContinueChoice and ContinueBoss raise the distance to 78 for their wider camera views, and Close
// sets it to 21.2.
void SetShadowDistance(eng::World& w, float d) { w.system<eng::RenderSettings>().shadowDistance = d; }

void ShowMoney(bool on) {
  if (MainUI* ui = Need(&Core::mainUI, "core.mainUI"))
    if (MoneyUI* money = Need(ui->money, "core.mainUI.money")) money->object()->setActive(on);
}
void HideTouchAim() {
  if (TouchDragger* aim = Need(&Core::touchDragger, "core.touchDragger")) aim->object()->setActive(false);
}
Runner_SceneManager* Scenery() { return Need(&Core::sceneManager, "core.sceneManager"); }
// The seated survivor of the last level, when there was one.
void HideSeated() {
  if (LevelRunner* level = Need(&Core::levelRunner, "core.levelRunner"))
    if (RunningMan* seated = level->sittingMan.get()) seated->object()->setActive(false);
}

}  // namespace

int32_t ChoiceButton::RewardFor(std::string_view path) {
  const Kind* k = KindOf(path);
  return k ? k->reward : -1;
}

// Fills the card and returns the amount to print: "RunningDog" gives the name "Dog" and 260. For
// an unknown path the name is cleared but the previous amount is kept and returned, unlike
// RewardFor, which gives -1.
int32_t ChoiceButton::SetChoice(const std::string& _id) {
  choicePath = _id;
  std::string name;
  if (const Kind* k = KindOf(_id)) {
    savedMoneyAmount = k->reward;
    switch (k->names) {
      case Names::Man: name = PickName(gv::manNames); break;
      case Names::Woman: name = PickName(gv::womanNames); break;
      case Names::Fixed: name = std::string(k->fixed); break;
    }
  }
  if (nameTxt) nameTxt->text = name;
  return savedMoneyAmount;
}

void ChoiceButton::MakeIcons() {
  // Cleared first, so a repeated call does not list the children twice.
  icons.clear();
  if (iconHolder)
    for (eng::Object* c : iconHolder->children()) icons.emplace_back(c);
}

// Resets the screen to its state before a choice: the bottom content and both bubbles hidden, both
// cards active again after GiveReward may have hidden them. Then at most one popup is tried, the
// rating before the survey.
void Home::Open() {
  LevelDetails::savedLevel = 0;
  object()->setActive(true);
  ShowMoney(true);
  setShown(bottomContent, false);
  if (pickTxt) pickTxt->object()->setActive(true);
  if (MainUI* ui = Need(&Core::mainUI, "core.mainUI"))
    if (Reloader* r = Need(ui->reloader, "core.mainUI.reloader")) r->CancelReload();
  HideTouchAim();
  if (choice0Btn) choice0Btn->object()->setActive(true);
  if (choice1Btn) choice1Btn->object()->setActive(true);
  setShown(speechBubLeft, false);
  setShown(speechBubRight, false);
  if (gv::core)
    if (GoogReview* g = Need(gv::core->goog, "core.goog")) g->StartReview();
  SaveData& s = pd::saveData();
  // The popups' answers continue with ProgressAfterRate.
  if (s.didAskRate == 0 && s.hiddenLevelID == Progression::kRateQuestionAt) {
    // Marked as asked before the popup is looked up, so the question comes once per save. If the
    // popup is not wired, the flow falls through to ProgressAfterRate instead of stopping here.
    s.didAskRate = 1;
    if (RatePopupChecker* r = gv::core ? Need(gv::core->ratePopup, "core.ratePopup") : nullptr) {
      r->object()->setActive(true);
      return;
    }
  } else if (s.didAskSurvey == 0 && s.hiddenLevelID > Progression::kSurveyAfter) {
    s.didAskSurvey = 1;
    if (SurveyPopup* p = gv::core ? Need(gv::core->survey, "core.survey") : nullptr) {
      p->Open();
      return;
    }
  }
  ProgressAfterRate();
}

// SetupChoices has to come before ContinueChoice, which reads the paths it puts on the cards to
// create the runners.
void Home::ProgressAfterRate() {
  if (CheckEndLevel()) return;
  SetupChoices();
  ContinueChoice();
}

// True needs a level runner and a step that is not pending. On false the event flags and the
// street progress are already cleared, so the caller must not read them afterwards.
bool Home::CanHandOver(std::string_view step) {
  LevelRunner* level = Need(&Core::levelRunner, "core.levelRunner");
  if (level && !IsPending(step)) return true;
  // Never a hidden home screen with nothing after it: the event is skipped (logged), and the
  // street ends in the choice of the next survivor, as a new street would begin.
  if (level) Awaiting(step, "the street's end event (on to the city map instead)");
  gv::isBoss = gv::isGunShop = gv::isStorage = gv::isSafeHouse = 0;
  gv::streetProgress = 0;
  return false;
}

// Returns true when something else has taken over and no survivors should be offered. The boss
// flag wins over the three stop flags, which share one path through EnterGunShop.
bool Home::CheckEndLevel() {
  if (gv::isBoss == 1) {
    if (!CanHandOver("core.levelRunner.BossIntro")) return SkipMissingStreetEnd();
    BeginBoss();
    return true;
  }
  if (gv::isGunShop != 1 && gv::isStorage != 1 && gv::isSafeHouse != 1) return false;
  if (!CanHandOver("core.levelRunner.EnterGunShop")) return SkipMissingStreetEnd();
  if (Runner_SceneManager* scenery = Scenery()) scenery->TweenZero(0.0f);
  ShowMoney(false);
  // With several flags set the gun shop wins, then the safe house; the storage is what remains.
  const char* banner = gv::isGunShop == 1 ? "GUN SHOP!" : gv::isSafeHouse == 1 ? "SAFE HOUSE!" : "SCAVENGE!";
  if (BannerDisplay* b = Need(gunBanner, "core.home.gunBanner")) b->ShowBanner(banner, 0, "");
  // The level builds the gun shop, the storage or the safe-house stop by the flags.
  if (LevelRunner* level = Need(&Core::levelRunner, "core.levelRunner")) level->EnterGunShop();
  invoke("BeginGuns", 1.0f);
  return true;
}

// ---- Interim, until the boss fight and the interludes join: a street whose end event is not
// built yet ends at once, as that event's closing screen will end it (the street counters, the
// city map, a save).
bool Home::SkipMissingStreetEnd() {
  Core* core = gv::core.get();
  // False lets ProgressAfterRate go on to the survivor choice.
  if (!core) return false;
  Close();
  SaveData& s = pd::saveData();
  // The counters go up before the city opens, and the save comes last so that it includes them.
  s.currentStreet += 1;
  s.totalStreetCount += 1;
  s.cityProgress += 1;
  core->OpenCity(true);
  pd::save();
  return true;
}
// ---- end of the interim street end.

void Home::SetupChoices() {
  SaveData& s = pd::saveData();
  if (!choices.empty()) {
    // An index outside the list, such as one from an older list length, starts again at 0.
    if (s.rescueLoc < 0 || s.rescueLoc >= static_cast<int32_t>(choices.size())) s.rescueLoc = 0;
    const int32_t r = choice0Btn ? choice0Btn->SetChoice(choices[static_cast<size_t>(s.rescueLoc)]) : 0;
    if (rewardTxt0) rewardTxt0->text = "$" + std::to_string(r);
    // Moved on as soon as the card is filled, whichever survivor is picked. With two choices,
    // index 1 shows "RunningWoman", becomes 2 and wraps to 0, so the next visit shows
    // "RunningMan". The index lives in the save record.
    if (++s.rescueLoc >= static_cast<int32_t>(choices.size())) s.rescueLoc = 0;
  }
  if (!choicesReward.empty()) {
    if (s.rescueRewardLoc < 0 || s.rescueRewardLoc >= static_cast<int32_t>(choicesReward.size()))
      s.rescueRewardLoc = 0;
    const int32_t r =
        choice1Btn ? choice1Btn->SetChoice(choicesReward[static_cast<size_t>(s.rescueRewardLoc)]) : 0;
    if (rewardTxt1) rewardTxt1->text = "$" + std::to_string(r);
    if (++s.rescueRewardLoc >= static_cast<int32_t>(choicesReward.size())) s.rescueRewardLoc = 0;
  }
}

// Moves the camera to the choice view, swaps the level's figures and asks it for the two runners.
// The 0.5 s camera flight is over well before BeginChoices is due at 1.5 s.
void Home::ContinueChoice() {
  auto& tw = eng::tweens(world());
  tw.cancel(*object());
  SetShadowDistance(world(), 78.0f);
  LevelRunner* level = Need(&Core::levelRunner, "core.levelRunner");
  HideSeated();
  if (level) {
    if (eng::Object* m = Need(level->standingMan, "core.levelRunner.standingMan")) m->setActive(false);
    if (eng::Object* m = Need(level->mainChar0, "core.levelRunner.mainChar0")) m->setActive(true);
  }
  if (eng::Object* cam = Need(&Core::cameraMover, "core.cameraMover")) {
    tw.move(*cam, vec3(-0.57f, 10.39f, -18.34f), 0.5f).ease(Ease::InOutQuad);
    tw.rotate(*cam, vec3(0.0f, 90.00001f, 35.131f), 0.5f).ease(Ease::InOutQuad);
  }
  if (Runner_SceneManager* scenery = Scenery()) scenery->OnSides();
  if (level)
    level->MakeChoiceRunners(choice0Btn ? choice0Btn->choicePath : std::string(),
                             choice1Btn ? choice1Btn->choicePath : std::string());
  invoke("BeginChoices", 1.5f);
  GA::LogDesignDirect("Rewarded:savePersonReward:Suggested:" + std::to_string(pd::saveData().hiddenLevelID));
  FBook::LogRewardedEvent("RewardedSuggested", "savePersonReward");
}

void Home::BeginChoices() {
  // The candidates run in slow motion until the next level sets the scale back.
  world().setTimeScale(0.2f);
  if (Runner_SceneManager* scenery = Scenery()) scenery->speed = 20.0f;
  Pulse0();
  Pulse();
  // The second card starts 0.07 s later, the length of one scale step, so the two cards alternate.
  invoke("Pulse1", 0.07f);
  setShown(bottomContent, true);
  if (pickTxt) pickTxt->object()->setActive(true);
}

namespace {
void PulseCard(eng::Component& owner, eng::Object* card, const char* op) {
  // Drops a pending call of the same op, so a card is not restarted again by a late invoke.
  owner.cancelInvoke(op);
  if (!card) return;
  auto& tw = eng::tweens(owner.world());
  tw.cancel(*card);
  // A fixed starting scale keeps repeated pulses from drifting when one is cut off halfway.
  card->setLocalScale(0.8f);
  tw.scale(*card, 0.85f, 0.07f).pingPong(0);
}
}  // namespace

void Home::Pulse0() { PulseCard(*this, choice0Btn ? choice0Btn->object() : nullptr, "Pulse0"); }
void Home::Pulse1() { PulseCard(*this, choice1Btn ? choice1Btn->object() : nullptr, "Pulse1"); }

void Home::Pulse() {
  // Pulse invokes itself every 0.5 s. Cancelling first keeps a single chain when it is also called
  // directly, as BeginChoices does.
  cancelInvoke("Pulse");
  if (pickTxt) {
    auto& tw = eng::tweens(world());
    eng::Object& p = *pickTxt->object();
    tw.cancel(p);
    p.setLocalScale(kPromptScale);
    tw.scale(p, 0.01700001f, 0.02f).pingPong(2);
  }
  invoke("Pulse", 0.5f);
}

void Home::KillPulse() {
  cancelInvoke("Pulse");
  auto& tw = eng::tweens(world());
  if (pickTxt) {
    tw.cancel(*pickTxt->object());
    // A cancelled tween leaves the text at whatever size it had, so the resting scale is put back.
    pickTxt->object()->setLocalScale(kPromptScale);
  }
  if (choice0Btn) tw.cancel(*choice0Btn->object());
  if (choice1Btn) tw.cancel(*choice1Btn->object());
}

// Hands out the jokes in turn: with three jokes the index goes 0, 1, 2, 0. The result refers to an
// element of jokes, or to a static empty string when there are none, so it must not be kept while
// the list changes.
const std::string& Home::NextJoke() {
  static const std::string kNone;
  if (jokes.empty()) return kNone;
  if (jokeCount < 0 || jokeCount >= static_cast<int32_t>(jokes.size())) jokeCount = 0;
  const std::string& j = jokes[static_cast<size_t>(jokeCount)];
  if (++jokeCount >= static_cast<int32_t>(jokes.size())) jokeCount = 0;
  return j;
}

// The free pick takes effect at once. The bubble opens on the right, the side of the survivor who
// was not chosen.
void Home::SelectLeft() {
  if (!choice0Btn) return;
  gv::runnerLoadPath = choice0Btn->choicePath;
  invoke("DelayedStart", 0.4f);
  FireSpeechBub(1, NextJoke());
  savedMoneyAmount = choice0Btn->savedMoneyAmount;
}

// Only requests the rewarded action; the right-hand pick itself is made in GiveReward.
void Home::SelectRight() {
  if (Ads* ads = Need(&Core::adsRef, "core.adsRef")) ads->ShowReward("savePersonReward");
}

void Home::GiveReward() {
  if (!choice1Btn) return;
  if (choice0Btn) choice0Btn->object()->setActive(false);
  choice1Btn->object()->setActive(false);
  gv::runnerLoadPath = choice1Btn->choicePath;
  invoke("DelayedStart", 0.4f);
  LevelRunner* level = Need(&Core::levelRunner, "core.levelRunner");
  RunningMan* left = level ? Need(level->choiceMan0, "core.levelRunner.choiceMan0") : nullptr;
  // Drawn even when the left survivor is a dog and says "Grrr", so the joke index moves on in both
  // cases.
  const std::string joke = NextJoke();
  FireSpeechBub(0, left && left->isDog ? std::string("Grrr") : joke);
  savedMoneyAmount = choice1Btn->savedMoneyAmount;
}

// A _dir of 0 means the left bubble, any other value the right one. The bottom content is hidden
// even when that bubble is not set.
void Home::FireSpeechBub(int _dir, const std::string& _str) {
  setShown(bottomContent, false);
  const eng::Ref<eng::Object>& bub = _dir == 0 ? speechBubLeft : speechBubRight;
  const eng::Ref<eng::Text>& txt = _dir == 0 ? speechTxtLeft : speechTxtRight;
  if (!bub) return;
  bub->setActive(true);
  if (txt) txt->text = _str;
  // Reset to zero so the bubble pops open on each use.
  bub->setLocalScale(0.0f);
  eng::tweens(world()).scale(*bub, 1.0f, 0.06f).ease(Ease::OutBack);
}

void Home::DelayedStart() {
  spdlog::info("Home: next level with \"{}\"", gv::runnerLoadPath);
  if (Core* core = Need(CurrentCore(), "core")) core->BeginNextLevel();
}

void Home::BeginBoss() {
  if (BannerDisplay* b = Need(gunBanner, "core.home.gunBanner")) b->ShowBanner("BOSS BATTLE", 1, "");
  // Longer than the banner's run of about 2.7 s, so the camera starts moving after it has gone.
  invoke("ContinueBoss", 3.0f);
}

void Home::ContinueBoss() {
  HideTouchAim();
  ShowMoney(false);
  if (eng::Object* cam = Need(&Core::cameraMover, "core.cameraMover")) {
    auto& tw = eng::tweens(world());
    tw.move(*cam, vec3(-0.6f, 4.9f, 27.3f), 1.0f).ease(Ease::OutQuad);
    tw.rotate(*cam, Core::kStreetCamRot, 1.0f).ease(Ease::OutQuad);  // the street's look, further on
  }
  HideSeated();
  SetShadowDistance(world(), 78.0f);
  if (Runner_SceneManager* scenery = Scenery()) scenery->OnSides();
  Awaiting("core.levelRunner.BossIntro", "LevelRunner.BossIntro");
  invoke("ContinueBoss2", 3.0f);
}

// Last step of the boss chain, 3 s after ContinueBoss: the camera goes down to the fight while the
// scenery tweens down.
void Home::ContinueBoss2() {
  if (eng::Object* cam = Need(&Core::cameraMover, "core.cameraMover")) {
    auto& tw = eng::tweens(world());
    tw.cancel(*cam);
    tw.move(*cam, vec3(0.32f, 0.21f, -5.01f), 2.0f).ease(Ease::InOutQuad);
    tw.rotate(*cam, vec3(1.106f, 84.902f, 12.204f), 2.0f).ease(Ease::InOutQuad);
  }
  Awaiting("core.mainUI.bossMeter", "BossMeter.Intro");
  if (Runner_SceneManager* scenery = Scenery()) scenery->TweenDown();
  Awaiting("core.levelRunner.BossFight", "LevelRunner.BossFight");
}

void Home::BeginGuns() {
  // The home screen closes first, which also stops the pulses; then the scenery speed is tweened
  // and the tractor stopped.
  Close();
  if (Runner_SceneManager* scenery = Scenery()) scenery->TweenSpeed(0.0f, 4.0f);
  if (LevelRunner* level = Need(&Core::levelRunner, "core.levelRunner"))
    if (Vehicle* v = Need(level->tractor, "core.levelRunner.tractor")) v->StopMoving();
}

// Leaves the time scale alone, so a pick keeps its slow motion past this point.
void Home::Close() {
  object()->setActive(false);
  KillPulse();
  SetShadowDistance(world(), 21.2f);
}

void Home::describe(eng::Describer& d) {
  d.field("choice0Btn", choice0Btn);
  d.field("choice1Btn", choice1Btn);
  d.field("speechBubLeft", speechBubLeft);
  d.field("speechBubRight", speechBubRight);
  d.field("speechTxtLeft", speechTxtLeft);
  d.field("speechTxtRight", speechTxtRight);
  d.field("bottomContent", bottomContent);
  d.field("pickTxt", pickTxt);
  d.field("rewardTxt0", rewardTxt0);
  d.field("rewardTxt1", rewardTxt1);
  d.field("gunBanner", gunBanner);
  d.field("choices", choices);
  d.field("choicesReward", choicesReward);
  d.field("jokes", jokes);
  d.field("jokeCount", jokeCount);
  d.field("savedMoneyAmount", savedMoneyAmount);
  d.op("Open", &Home::Open);
  // The wrapper drops the bool result, giving this op the same void signature as the others.
  d.op("CheckEndLevel", &Home::CheckEndLevelOp);
  d.op("SetupChoices", &Home::SetupChoices);
  d.op("ContinueChoice", &Home::ContinueChoice);
  d.op("BeginChoices", &Home::BeginChoices);
  d.op("ProgressAfterRate", &Home::ProgressAfterRate);
  d.op("SelectLeft", &Home::SelectLeft);
  d.op("SelectRight", &Home::SelectRight);
  d.op("GiveReward", &Home::GiveReward);
  // Names used with invoke and cancelInvoke, such as "DelayedStart", are plain strings that match
  // the op names here, so a rename has to change both.
  d.op("DelayedStart", &Home::DelayedStart);
  d.op("BeginBoss", &Home::BeginBoss);
  d.op("ContinueBoss", &Home::ContinueBoss);
  d.op("ContinueBoss2", &Home::ContinueBoss2);
  d.op("BeginGuns", &Home::BeginGuns);
  d.op("Close", &Home::Close);
  d.op("Pulse", &Home::Pulse);
  d.op("Pulse0", &Home::Pulse0);
  d.op("Pulse1", &Home::Pulse1);
  d.op("KillPulse", &Home::KillPulse);
  d.op("SetGunBtn", &Home::SetGunBtn);
}

}  // namespace sr
