/*
 * Turns a won level into saved progress, then plays the celebration on timers until the player is
 * sent on. LevelComplete::Open books the win in one call and saves before the animations have run;
 * what follows hangs on delayed invokes. FinishBar runs CheckProgress, which leads to the offer
 * popup, the question about the survivor or Close, and Close reaches Core::EnterHome through
 * FinishClose. The steps share the gv globals and the save data, so their order inside Open
 * matters. ProgressSquare paints street squares by state, and NextPopup fades to black, calls
 * Core::AutoNext and fades back.
 */
#include "game/screens/LevelComplete.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTween.h"
#include "game/core/DataManager.h"
#include "game/core/Util.h"
#include "game/core/gv.h"
#include "game/core/Core.h"
#include "game/core/MainUI.h"
#include "game/core/Shown.h"
#include "game/core/Wiring.h"
#include "game/combat/Gun.h"
#include "game/combat/HitFeedback.h"
#include "game/combat/TouchDragger.h"
#include "game/level/LevelRunner.h"
#include "game/level/Runner_SceneManager.h"
#include "game/screens/SimpleLevelBar.h"
#include "game/services/GA.h"
#include "game/screens/Home.h"
#include "game/survivors/SaveQuestion.h"
#include "game/screens/OfferPopup.h"
#include "game/core/Pulse.h"
#include "game/survivors/HeadDynamic.h"
#include "game/survivors/RunningMan.h"

namespace sr {

using eng::Ease;
using eng::vec3;
using eng::vec4;

namespace {
void Tint(const eng::Ref<eng::Image>& img, const char* hex) {
  if (img) img->color = Util::GetColor(hex, 1);
}
// "$" and the amount (built in two steps: gcc 12 warns wrongly on "$" + to_string at -O3).
std::string Dollars(int64_t v) {
  std::string s(1, '$');
  s.append(std::to_string(v));
  return s;
}
// The rescued survivor, when there was one.
RunningMan* Seated() {
  // Null both without a running level and without a seated survivor, so callers need to test only
  // one pointer.
  LevelRunner* level = Need(&Core::levelRunner, "core.levelRunner");
  return level ? level->sittingMan.get() : nullptr;
}
}  // namespace

// The second colour goes to skull and question alike. Open shows just one of them, so callers need
// not know which kind of street this is.
void LevelComplete::SetMarkers(const char* circle, const char* ends) {
  Tint(fillBarCircle, circle);
  Tint(skull, ends);
  Tint(question, ends);
}

// The object's active flag is the booking guard. Open switches it on midway, and CheckProgress (on
// the survivor path) or FinishClose switches it off again. Code that hides the screen in between
// also allows a second booking.
void LevelComplete::Open() {
  // A second call in the same win books nothing twice.
  if (object()->activeSelf()) return;
  SaveData& s = pd::saveData();
  auto& tw = eng::tweens(world());

  if (DamageFader* f = Need(&Core::damageFader, "core.damageFader")) f->Close();
  // Both analytics calls must read hiddenLevelID before it is raised further down, so that they
  // name the level just won: the first win reports 0, not 1.
  std::string reached = "Levels: Reached:";
  reached.append(std::to_string(s.hiddenLevelID));
  GA::LogCustom(reached, gv::GetLevelTime());
  gv::runnerLoadPath = "";
  gv::zombieColorID = -1;
  if (MainUI* ui = Need(&Core::mainUI, "core.mainUI"))
    if (SimpleLevelBar* bar = Need(ui->levelBar, "core.mainUI.levelBar")) bar->object()->setActive(false);
  gv::didRetry = false;
  gv::SetZombieColor(-1);
  // The won level uses up one lent round, never going below 0. CheckProgress later looks for
  // exactly 0, so a count of 1 drops to 0 here and can lead to the offer.
  if (gv::laserRounds > 0) --gv::laserRounds;
  GA::LogLevelComplete(s.hiddenLevelID);
  LevelRunner* level = Need(&Core::levelRunner, "core.levelRunner");
  if (level) {
    if (eng::Object* m = Need(level->mainChar0, "core.levelRunner.mainChar0")) m->setActive(false);
    if (Gun* g = Need(level->gun, "core.levelRunner.gun")) g->ToggleHands(false);
  }
  SetMarkers("040522", "FFFFFF");
  if (level)
    if (eng::Object* t = Need(level->target, "core.levelRunner.target")) t->setActive(false);
  setShown(speechBubble, false);
  if (Runner_SceneManager* scenery = Need(&Core::sceneManager, "core.sceneManager")) scenery->ToggleSky(true);
  const bool bossStreet = gv::GetIsBossLevel() == 1;
  if (skull) skull->object()->setActive(bossStreet);
  if (question) question->object()->setActive(!bossStreet);
  if (eng::Object* bomb = Need(&Core::bombButton, "core.bombButton")) bomb->setActive(false);
  setShown(gunIcon, true);
  object()->setActive(true);
  if (TouchDragger* aim = Need(&Core::touchDragger, "core.touchDragger")) aim->object()->setActive(false);
  if (level)
    if (eng::Object* m = Need(level->standingMan, "core.levelRunner.standingMan")) m->setActive(true);

  ++s.hiddenLevelID;

  // The bar shows wins within the street. With streetMax 2 the first win fills it from 0 to 0.5
  // and the second from 0.5 to 1; the float casts keep 1 / 2 from becoming 0.
  const int32_t p = gv::streetProgress;
  gv::streetProgress = p + 1;
  const float max = static_cast<float>(gv::streetMax);
  const float from = static_cast<float>(p) / max;
  const float to = static_cast<float>(p + 1) / max;
  if (fillBar) {
    eng::Image* bar = fillBar.get();
    // Set at once because the tween waits 0.8 s; otherwise the bar would show its previous fill
    // until then.
    bar->fillAmount = from;
    tw.value(*bar->object(), from, to, 1.0f,
             [this, bar](float v) {
               bar->fillAmount = v;
               // A bar that stops at 0.5 keeps the colours set above; one that runs to 1 recolours
               // the markers shortly before it is full.
               if (v > 0.9f) SetMarkers("EAFF00", "040522");
             })
        .delay(0.8f)
        .ease(Ease::OutQuad)
        .from(from);
  }
  // Leaves time for the bar, which ends at 0.8 + 1.0 = 1.8 s, and for the title, which settles at
  // 2 s.
  invoke("FinishBar", 3.0f);

  if (gv::streetMax == gv::streetProgress) {
    didComplete = true;
    if (bossStreet) {
      gv::isBoss = 1;
    } else {
      // The event rotates through 0, 1 and 2 over the streets without a boss. A boss street leaves
      // the counter alone, so the rotation resumes afterwards where it stopped.
      switch (s.mysteryRewardLoc) {
        case 0: gv::isGunShop = 1; break;
        case 1: gv::isSafeHouse = 1; break;
        case 2: gv::isStorage = 1; break;
        default: break;
      }
      // A stored value outside 0 to 2 sets no event this time but ends up at 0 here, so the next
      // such street end works again.
      if (++s.mysteryRewardLoc > 2 || s.mysteryRewardLoc < 0) s.mysteryRewardLoc = 0;
    }
  }
  // Comes after the equality test, which needs the real count before -1 replaces it.
  if (gv::streetProgress >= gv::streetMax) {
    setShown(gunIcon, false);
    gv::streetProgress = -1;
  }

  if (confetti) confetti->play();
  if (successTxt) {
    eng::Object& t = *successTxt->object();
    // The title starts turned by 45 degrees and at 20 times its resting scale (0.3 against 0.015),
    // then springs into place.
    t.setLocalEulerAngles(vec3(0, 0, 45));
    tw.rotate(t, vec3(0, 0, 0), 2.0f).ease(Ease::OutElastic);
    t.setLocalScale(0.3f);
    tw.scale(t, kTitleScale, 2.0f).ease(Ease::OutElastic);
  }
  invoke("DelayedFireworks", 0.5f);
  if (roadBarContainer) {
    roadBarContainer->setLocalScale(0.0f);
    tw.scale(*roadBarContainer, 1.0f, 0.3f).ease(Ease::OutBack).delay(0.3f);
  }

  if (RunningMan* seated = Seated()) {
    ++s.savedCount;
    seated->SetSitting();
    invoke("SpeakCharacter", 1.0f);
    // These lists run in parallel: one index describes one person across all of them. Push to
    // every list or to none, or later survivors get someone else's look.
    s.safeHousePeoplePre.push_back(seated->savedPath);
    // -1 means no hair entry, used for a dog and for anyone without a head. The test also keeps a
    // null head from being read.
    s.safeHousePeoplePreHair.push_back(seated->isDog || !seated->head ? -1 : seated->head->randomHair);
    s.safeHousePeoplePreDress.push_back(seated->randomDress);
    s.safeHousePeoplePreShirt.push_back(seated->randomShirt);
    s.safeHousePeoplePrePants.push_back(seated->randomPants);
    s.safeHousePeoplePreHat.push_back(seated->randomHat);
  }

  Core* core = Need(CurrentCore(), "core");
  // Paid before UpdateCoins is called and before the save. Without a Home there is no payout, but
  // the rest of the win still counts.
  if (Home* home = Need(&Core::home, "core.home")) s.gold += static_cast<int64_t>(home->savedMoneyAmount);
  if (core) core->UpdateCoins();
  gv::ResetClothesSafe();
  // Saved last, so that the level counter, the survivor lists and the gold go into the same write.
  pd::save();
}

// The index is checked before use because the list may be shorter than the stored position: 5 with
// two lines starts again at 0. It moves on after showing, so two lines alternate.
void LevelComplete::SpeakCharacter() {
  if (speechStrings.empty()) return;
  if (speechStringLoc < 0 || speechStringLoc >= static_cast<int32_t>(speechStrings.size())) speechStringLoc = 0;
  ShowSpeech(speechStrings[static_cast<size_t>(speechStringLoc)]);
  if (++speechStringLoc >= static_cast<int32_t>(speechStrings.size())) speechStringLoc = 0;
}

void LevelComplete::ShowSpeech(const std::string& _txt) {
  RunningMan* seated = Seated();
  // A dog replaces the text only. SpeakCharacter still moves its index on, so the next speaker
  // gets the following line.
  if (speechTxt) speechTxt->text = seated && seated->isDog ? "Woof" : _txt;
  if (!speechBubble) return;
  speechBubble->setActive(true);
  speechBubble->setLocalScale(0.0f);
  eng::tweens(world()).scale(*speechBubble, 1.0f, 0.3f).ease(Ease::OutBack);
}

void LevelComplete::DelayedFireworks() {
  if (fireworks) fireworks->play();
}

void LevelComplete::FinishBar() { CheckProgress(); }

// Picks the way out in a fixed order: offer, survivor question, home. It may run again after the
// offer; once tempOfferGunID is -1 the first case is passed over. A missing offer popup also falls
// through to the next case.
void LevelComplete::CheckProgress() {
  // Won with the lent laser and no kept rounds left: ask whether to keep it.
  if (gv::tempOfferGunID != -1 && gv::laserRounds == 0 && gv::core) {
    if (OfferPopup* offer = Need(gv::core->offer, "core.offer")) {
      offer->Open(false);
      return;
    }
  }
  if (!Seated()) {
    Close();
    return;
  }
  object()->setActive(false);
  if (SaveQuestion* q = gv::core ? Need(gv::core->saveQuestion, "core.saveQuestion") : nullptr) q->Open();
}

void LevelComplete::Close() {
  auto& tw = eng::tweens(world());
  if (confetti) confetti->stop();
  if (successTxt) tw.scale(*successTxt->object(), 0.0f, 0.3f);
  if (bottomContent) tw.move(*bottomContent, eng::Axis::Y, -0.425f, 0.3f).ease(Ease::InBack);
  // Matches the 0.3 s of the tweens above, so the object is hidden when they have run out.
  invoke("FinishClose", 0.3f);
}

void LevelComplete::FinishClose() {
  object()->setActive(false);
  if (Core* core = Need(CurrentCore(), "core")) core->EnterHome();
}

void LevelComplete::Pulse() { StandardPulse(*this, collectBtn.get()); }
void LevelComplete::KillPulse() { KillStandardPulse(*this, collectBtn.get()); }

void LevelComplete::describe(eng::Describer& d) {
  // The names given to invoke in this class are among the ops registered here, so rename both
  // together.
  d.field("collectBtn", collectBtn);
  d.field("collectContainer", collectContainer);
  d.field("roadBarContainer", roadBarContainer);
  d.field("gunIcon", gunIcon);
  d.field("fillBar", fillBar);
  d.field("bottomContent", bottomContent);
  d.field("confetti", confetti);
  d.field("fireworks", fireworks);
  d.field("successTxt", successTxt);
  d.field("fillBarCircle", fillBarCircle);
  d.field("skull", skull);
  d.field("question", question);
  d.field("speechBubble", speechBubble);
  d.field("speechTxt", speechTxt);
  d.field("speechStrings", speechStrings);
  d.field("speechStringLoc", speechStringLoc);
  d.field("didComplete", didComplete);
  d.op("Open", &LevelComplete::Open);
  d.op("SpeakCharacter", &LevelComplete::SpeakCharacter);
  d.op("DelayedFireworks", &LevelComplete::DelayedFireworks);
  d.op("FinishBar", &LevelComplete::FinishBar);
  d.op("CheckProgress", &LevelComplete::CheckProgress);
  d.op("Close", &LevelComplete::Close);
  d.op("FinishClose", &LevelComplete::FinishClose);
  d.op("CollectGun", &LevelComplete::CollectGun);
  d.op("Pulse", &LevelComplete::Pulse);
  d.op("KillPulse", &LevelComplete::KillPulse);
}

void ProgressSquare::SetSquareState(int _state) {
  squareImg = object()->get<eng::Image>();
  // Stops a running pulse first, since it would keep writing over the colour set below.
  eng::tweens(world()).cancel(*object());
  switch (_state) {
    case 2:
      if (squareImg) squareImg->color = Util::GetColor("FEFF00", 1);
      PulseActive();
      setShown(bossBubble, true);
      break;
    case 1:
      if (squareImg) squareImg->color = Util::GetColor("FF7200", 1);
      setShown(bossBubble, false);
      break;
    case 0:
      if (squareImg) squareImg->color = Util::GetColor("909090", 1);
      setShown(bossBubble, true);
      break;
    // An unknown state keeps the colour and the bubble as they were, though the pulse has already
    // been stopped.
    default: break;
  }
}

void ProgressSquare::KillPulse() { eng::tweens(world()).cancel(*object()); }

// Relies on SetSquareState having looked up squareImg first.
void ProgressSquare::PulseActive() {
  if (!squareImg) return;
  eng::tweenColor(*squareImg, Util::GetColor("FEFF00", 1), Util::GetColor("FFFFFF", 1), 0.3f).pingPong(0);
}

void NextPopup::Open() {
  auto& tw = eng::tweens(world());
  object()->setActive(true);
  if (circle) {
    circle->setLocalScale(0.0f);
    tw.scale(*circle, 1.0f, 0.3f).ease(Ease::OutBack);
  }
  if (hand) {
    hand->setLocalPosition(vec3(0.009f, 0.174f, 0.236f));
    tw.move(*hand, vec3(0.004f, 0.029f, -0.349f), 0.5f).ease(Ease::OutBack).delay(0.2f);
  }
  if (cashTxt) {
    // The amount is only displayed; nothing is added to the player's gold here.
    cashTxt->text = Dollars(eng::random().range(50, 100));
    cashTxt->object()->setLocalScale(0.0f);
    tw.scale(*cashTxt->object(), 0.01500001f, 0.3f).ease(Ease::OutBack).delay(0.7f);
  }
  if (titleTxt) tw.scale(*titleTxt->object(), 0.01500001f, 0.3f).ease(Ease::OutBack).delay(0.4f);
  if (nextBtn) {
    nextBtn->setLocalScale(0.0f);
    tw.scale(*nextBtn, 1.0f, 0.3f).ease(Ease::OutBack).delay(0.8f);
  }
  invoke("Pulse", 1.15f);
  if (bkgd) eng::tweenColor(*bkgd, vec4(0, 0, 0, 0), vec4(0, 0, 0, 1), 0.3f).onComplete([this] { FadeIn(); });
}

// Runs when the background has become fully opaque, so AutoNext does its work behind black. The
// black holds for another 0.1 s before it clears.
void NextPopup::FadeIn() {
  if (Core* core = Need(CurrentCore(), "core")) core->AutoNext();
  if (bkgd)
    eng::tweenColor(*bkgd, vec4(0, 0, 0, 1), vec4(0, 0, 0, 0), 0.3f).delay(0.1f).onComplete([this] { Close(); });
}

void NextPopup::Close() {
  object()->setActive(false);
  KillPulse();
}

void NextPopup::Pulse() { StandardPulse(*this, nextBtn.get()); }
void NextPopup::KillPulse() { KillStandardPulse(*this, nextBtn.get()); }

}  // namespace sr
