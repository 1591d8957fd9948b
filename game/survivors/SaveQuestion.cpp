/*
 * Runs one exchange with the survivor seated in the level runner. Open frames the camera, picks
 * the question and remembers what its harsh answer pays; an answer method then changes morale in
 * the save record, puts a reply in the bubble and schedules the rest by name. The bars follow
 * after 0.5 s, CloseA after 3 s and Close 0.1 s later, which saves and goes home. Open must come
 * first, because it clears hasSelected and sets getGold.
 */
#include "game/survivors/SaveQuestion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTween.h"
#include "game/combat/Gun.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/Wiring.h"
#include "game/core/gv.h"
#include "game/level/LevelRunner.h"
#include "game/services/GA.h"
#include "game/survivors/HeadDynamic.h"
#include "game/survivors/RunningMan.h"
#include "game/survivors/SaveQuestionList.h"
#include "game/survivors/SpawnOverlay.h"

namespace sr {

using eng::Ease;
using eng::vec3;

namespace {

constexpr int kHappyFace = 7;
constexpr int kSadFace = 3;

LevelRunner* Runner() { return gv::core ? gv::core->levelRunner.get() : nullptr; }

RunningMan* Survivor() {
  LevelRunner* lr = Runner();
  return lr ? lr->sittingMan.get() : nullptr;
}

// An empty list gives a static empty string, so the returned reference stays valid. The index
// relies on the integer range leaving out its upper bound: a list of 3 must give 0 to 2.
const std::string& PickOne(const std::vector<std::string>& list) {
  static const std::string kNone;
  if (list.empty()) return kNone;
  return list[static_cast<size_t>(eng::random().range(0, static_cast<int32_t>(list.size())))];
}

void SetY(eng::Object& o, float y) {
  vec3 p = o.localPosition();
  p.y = y;
  o.setLocalPosition(p);
}

void ResetAnswer(eng::World& w, eng::Object* a) {
  if (a) eng::tweens(w).cancel(*a);
}

void SendIcons(const vec3& from, const vec3& to, int mode) {
  if (!gv::core) return;
  if (SpawnOverlay* s = Need(gv::core->spawn, "core.spawn"))
    if (SpawnSender* icon = Need(s->moralSender, "core.spawn.moralSender"))
      s->SpawnSenders(icon, SaveQuestion::kIcons, from, to, mode);
}

}  // namespace

bool SaveQuestion::SurvivorIsDog() const {
  RunningMan* m = Survivor();
  return m && m->isDog;
}

void SaveQuestion::SetFace(int face) {
  RunningMan* m = Survivor();
  // Face changes asked for by the answers are dropped for a dog.
  if (!m || m->isDog) return;
  if (HeadDynamic* h = m->head.get()) h->SetHead(face);
}

void SaveQuestion::ShowGun(bool on) {
  LevelRunner* lr = Runner();
  if (lr && lr->gun) lr->gun->object()->setActive(on);
}

void SaveQuestion::PopBubble(float duration, float delay) {
  if (!speechBubble) return;
  speechBubble->setLocalScale(0.0f);
  eng::tweens(world()).scale(*speechBubble, 1.0f, duration).ease(Ease::OutBack).delay(delay);
}

void SaveQuestion::Open() {
  eng::World& w = world();
  auto& tw = eng::tweens(w);
  object()->setActive(true);
  if (answer0) answer0->setActive(true);
  if (answer1) answer1->setActive(true);
  hasSelected = false;

  if (gv::core)
    if (eng::Object* cam = Need(gv::core->cameraMover, "core.cameraMover")) {
      // Drops camera tweens still running, which would otherwise pull against the two started
      // here.
      tw.cancel(*cam);
      tw.move(*cam, vec3(-9.16f, -0.89f, -4.5f), 0.7f).ease(Ease::InOutQuad);
      tw.rotate(*cam, vec3(3.048f, 172.601f, 6.382f), 0.7f).ease(Ease::InOutQuad);
    }
  PopBubble(0.5f, 0.4f);
  // The panels wait until 1.4 s, after the camera has arrived at 0.7 s and the bubble has finished
  // at 0.9 s.
  if (bottomContent) {
    SetY(*bottomContent, -0.459f);
    tw.move(*bottomContent, eng::Axis::Y, 0.0f, 0.3f).ease(Ease::OutQuad).delay(1.4f);
  }
  if (topBar) {
    SetY(*topBar, 0.594f);
    tw.move(*topBar, eng::Axis::Y, 0.4472f, 0.3f).ease(Ease::OutQuad).delay(1.4f);
  }
  // The two answers throb against each other.
  ResetAnswer(w, answer0.get());
  ResetAnswer(w, answer1.get());
  if (answer0) {
    answer0->setLocalScale(0.9f);
    tw.scale(*answer0, 0.87f, 0.3f).pingPong(0);
  }
  if (answer1) {
    answer1->setLocalScale(0.87f);
    tw.scale(*answer1, 0.9f, 0.3f).pingPong(0);
  }
  ShowGun(false);

  SaveData& s = pd::saveData();
  const auto& list = SaveQuestionList::questions();
  // A saved position outside the list falls back to the first question, which keeps the index
  // below in range.
  if (s.questionLoc < 0 || s.questionLoc >= static_cast<int32_t>(list.size())) s.questionLoc = 0;
  const SaveQuestionDetail* q = &list[static_cast<size_t>(s.questionLoc)];
  // The question is taken before the position moves on: with ten questions, position 9 shows the
  // last one and stores 0 for next time. A dog leaves the position alone, so the question it
  // displaced is kept for the next person.
  if (SurvivorIsDog()) {
    q = &SaveQuestionList::dogChat();
  } else if (++s.questionLoc >= static_cast<int32_t>(list.size())) {
    s.questionLoc = 0;
  }
  getGold = q->getGoldAmt;
  if (questionTxt) questionTxt->text = q->question;
  if (answer0Txt) answer0Txt->text = q->answer0;
  if (answer1Txt) answer1Txt->text = q->answer1;
  // A zero duration puts the bars at the saved values, so the update after an answer moves them
  // from there.
  UpdateMoralBar(0);
}

bool SaveQuestion::TakeAnswer(const eng::Ref<eng::Object>& other) {
  // The first answer is final until Open clears the flag; a second tap cannot add morale or gold
  // again.
  if (hasSelected) return false;
  hasSelected = true;
  if (other) other->setActive(false);
  ResetAnswer(world(), answer0.get());
  ResetAnswer(world(), answer1.get());
  return true;
}

void SaveQuestion::SelectAnswer0() {
  if (!TakeAnswer(answer1)) return;
  const bool dog = SurvivorIsDog();
  if (questionTxt) questionTxt->text = dog ? std::string("Bark bark! :D") : PickOne(happyResponses);
  invoke("CloseA", 3.0f);
  PopBubble(0.3f, 0.0f);
  SaveData& s = pd::saveData();
  // Each kind answer adds 0.05, capped at a full bar: 0.98 becomes 1, not 1.03.
  s.moralGood = std::min(1.0f, s.moralGood + kMoralStep);
  SetFace(kHappyFace);
  if (s.hiddenLevelID == 2) GA::LogCustom("SaveQuestionFirst_Good");
  GA::LogCustom("SaveQuestion_Good");
  SendIcons(vec3(0, -547, 0), vec3(269, 1245, 0), 0);
  invoke("UpdateMoralBarSpd", 0.5f);
}

void SaveQuestion::SelectAnswer1() {
  if (!TakeAnswer(answer0)) return;
  const bool dog = SurvivorIsDog();
  if (questionTxt) questionTxt->text = dog ? std::string("Grrrrr") : PickOne(sadResponses);
  SetFace(kSadFace);
  SaveData& s = pd::saveData();
  if (s.hiddenLevelID == 2) GA::LogCustom("SaveQuestionFirst_Bad");
  // The amount comes from the question Open chose, 50 or 0 with the present list, and is added
  // before UpdateCoins is called.
  s.gold += getGold;
  if (gv::core) gv::core->UpdateCoins();
  invoke("CloseA", 3.0f);
  PopBubble(0.3f, 0.0f);
  s.moralBad = std::min(1.0f, s.moralBad + kMoralStep);
  GA::LogCustom("SaveQuestion_Bad");
  SendIcons(vec3(0, -790, 0), vec3(-269, 1245, 0), 1);
  invoke("UpdateMoralBarSpd", 0.5f);
}

// _spd is a duration in seconds, not a rate: a larger value moves the bars more slowly.
void SaveQuestion::UpdateMoralBar(float _spd) {
  const SaveData& s = pd::saveData();
  if (goodFill)
    eng::tweenFill(*goodFill, goodFill->fillAmount, s.moralGood, _spd).ease(Ease::OutQuad);
  if (badFill)
    eng::tweenFill(*badFill, badFill->fillAmount, std::fabs(s.moralBad), _spd).ease(Ease::OutQuad);
}

void SaveQuestion::CloseA() { invoke("Close", 0.1f); }

void SaveQuestion::Close() {
  // Morale, gold and question position were changed in memory; they are written before the home
  // screen is entered.
  pd::save();
  if (gv::core)
    if (eng::Object* cam = Need(gv::core->cameraMover, "core.cameraMover")) {
      auto& tw = eng::tweens(world());
      tw.move(*cam, vec3(-20.6f, 2.1f, -8.7f), 0.3f).ease(Ease::OutQuad);
      tw.rotate(*cam, vec3(3.048f, 172.601f, 14.546f), 0.3f).ease(Ease::OutQuad);
    }
  object()->setActive(false);
  if (gv::core) gv::core->EnterHome();
  ShowGun(true);
}

void SaveQuestion::describe(eng::Describer& d) {
  d.field("answer0", answer0);
  d.field("answer1", answer1);
  d.field("bottomContent", bottomContent);
  d.field("speechBubble", speechBubble);
  d.field("topBar", topBar);
  d.field("questionTxt", questionTxt);
  d.field("answer0Txt", answer0Txt);
  d.field("answer1Txt", answer1Txt);
  d.field("goodFill", goodFill);
  d.field("badFill", badFill);
  d.field("sadResponses", sadResponses);
  d.field("happyResponses", happyResponses);
  d.field("hasSelected", hasSelected);
  d.field("getGold", getGold);
  d.op("Open", &SaveQuestion::Open);
  d.op("SelectAnswer0", &SaveQuestion::SelectAnswer0);
  d.op("SelectAnswer1", &SaveQuestion::SelectAnswer1);
  // This name and the two below must stay equal to the strings passed to invoke.
  d.op("UpdateMoralBarSpd", &SaveQuestion::UpdateMoralBarSpd);
  d.op("CloseA", &SaveQuestion::CloseA);
  d.op("Close", &SaveQuestion::Close);
}

}  // namespace sr
