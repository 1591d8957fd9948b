/*
 * Runs the hiring screen as a loop over the saved queue of newcomers. CheckNextPerson brings in
 * the first of the queue and ShowButtons offers two jobs; GiveReward or GiveBasic hires, and
 * NextPerson drops the front entry and calls CheckNextPerson again after a delay. An empty queue
 * leads to FinishScreen and Close, which opens the city. The queue is six parallel saved lists, a
 * name and five looks, whose front entries describe the person in the room, so they must be read
 * before NextPerson and shortened together.
 */
#include "game/safehouse/SafeHouseUI.h"

#include <spdlog/spdlog.h>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/Pulse.h"
#include "game/core/Wiring.h"
#include "game/core/gv.h"
#include "game/level/StreetEndScene.h"
#include "game/screens/FullSafePopup.h"
#include "game/services/FBook.h"
#include "game/services/GA.h"
#include "game/survivors/RunningMan.h"

namespace sr {

using eng::Ease;

namespace {
void Shown(const eng::Ref<eng::Object>& o, bool on) {
  if (o) o->setActive(on);
}
void Shown(const eng::Ref<eng::Text>& t, bool on) {
  if (t) t->object()->setActive(on);
}
// Counts names only; the look lists may be shorter, which FirstOr and DropFirst allow for.
int32_t QueueLength() { return static_cast<int32_t>(pd::saveData().safeHousePeoplePre.size()); }

// The first entry of a saved list, or -1 (no saved look) when it is empty.
int32_t FirstOr(const std::vector<int32_t>& list) { return list.empty() ? -1 : list.front(); }
template <class T>
void DropFirst(std::vector<T>& list) {
  if (!list.empty()) list.erase(list.begin());
}
}  // namespace

void SafeHouseUI::SetSubTitle() {
  // sendPeople counts those already seen to, so the current person is one more: with 0 of 3 done
  // it reads 1/3. queueLength stays as it was on opening, although the saved queue shrinks.
  if (subTitleTxt) subTitleTxt->text = fmt::format("{}/{}", sendPeople + 1, queueLength);
}

void SafeHouseUI::Open() {
  object()->setActive(true);
  Shown(nameTxt, false);
  // Both counters must be set before SetSubTitle and CheckNextPerson use them.
  sendPeople = 0;
  queueLength = QueueLength();
  FadeCover(bkgd.get(), 1, 0, 0.3f);
  if (btnHolder) btnHolder->setLocalPosition(eng::vec3(btnHolder->localPosition().x, kButtonsHiddenY, 0));
  // Waits as long as the cover takes to fade, so the money appears on a clear screen.
  invoke("ShowCoins", 0.3f);
  SetSubTitle();
  PrepareScene();
  CheckNextPerson();
}

void SafeHouseUI::PrepareScene() {
  HideStreetForRoom();
  object()->setActive(true);
  eng::Object* room = MakeRoom("SafeHouse3D");
  // Stays null if no room could be made. Later uses check for this, so the hiring still works
  // without a visible person.
  main3D = room ? room->get<SafeHouse3D>() : nullptr;
}

void SafeHouseUI::HideButtons() {
  if (btnHolder) btnHolder->setLocalPosition(eng::vec3(btnHolder->localPosition().x, kButtonsHiddenY, 0));
  Shown(nameTxt, false);
}

// Handles one newcomer, or ends the visit when none is left. A visit opened with an empty queue
// therefore goes straight to FinishScreen.
void SafeHouseUI::CheckNextPerson() {
  gv::ResetClothesSafe();
  HideButtons();
  spdlog::info("CHECK NEXT PERSON >{}<  >{}<", sendPeople, queueLength);
  // Whoever has been seen to is off the saved queue, so a game quit halfway through keeps every
  // hire once and the unseen newcomers for the next visit.
  if (QueueLength() > 0) {
    const std::string who = pd::saveData().safeHousePeoplePre.front();
    spdlog::info("PASSED CHECK {}", who);
    SetSubTitle();
    if (main3D) main3D->EnterPerson(who, 0);
    SetJobDetails();
    // Leaves the newcomer 0.4 s to come in before a choice is offered.
    invoke("ShowButtons", 0.4f);
  } else {
    spdlog::info("FINISH SAFE SCREEN");
    FinishScreen();
  }
}

// Draws new jobs for each person and keeps them in job0 and job1, so the job given later is the
// one the button showed.
void SafeHouseUI::SetJobDetails() {
  job0 = JobsList::GetRewardJob();
  job1 = JobsList::GetBasicJob();
  if (btn0Txt) btn0Txt->text = job0._name;
  if (btn0Txt2) btn0Txt2->text = fmt::format("${} per min", job0._salary);
  if (btn1Txt) btn1Txt->text = job1._name;
  if (btn1Txt2) btn1Txt2->text = fmt::format("${} per min", job1._salary);
}

void SafeHouseUI::ShowButtons() {
  if (btnHolder) {
    // Starts from the hidden height each time, so the slide always runs from -0.325 up to 0.
    btnHolder->setLocalPosition(eng::vec3(btnHolder->localPosition().x, kButtonsHiddenY, 0));
    eng::tweens(world()).move(*btnHolder, eng::Axis::Y, 0.0f, 0.3f).ease(Ease::OutQuad);
  }
  Shown(nameTxt, true);
  // Both are shown again because the previous person's choice may have hidden them: GiveBasic
  // hides the reward button, GiveReward the whole holder.
  Shown(rewardBtn, true);
  Shown(btnHolder, true);
  // The choice counts as open from here until NextPerson clears the flag.
  allowSelect = true;
  Pulse();
  GA::LogDesignDirect("Rewarded:pickJobReward:Suggested:" + std::to_string(pd::saveData().hiddenLevelID));
  FBook::LogRewardedEvent("RewardedSuggested", "pickJobReward");
}

void SafeHouseUI::ShowCoins() { ShowMoneyDisplay(true); }

// Shortens all six lists at once. If one were missed, each later newcomer would get someone else's
// look.
void SafeHouseUI::DropFirstQueued() {
  SaveData& s = pd::saveData();
  DropFirst(s.safeHousePeoplePre);
  DropFirst(s.safeHousePeoplePreHair);
  DropFirst(s.safeHousePeoplePreDress);
  DropFirst(s.safeHousePeoplePreShirt);
  DropFirst(s.safeHousePeoplePrePants);
  DropFirst(s.safeHousePeoplePreHat);
}

// Also used for people who are turned away, so it hires nobody; a hire must call AddPerson first.
void SafeHouseUI::NextPerson(bool happy) {
  if (main3D && main3D->person) main3D->person->WalkOutSafeHouse(happy);
  DropFirstQueued();
  sendPeople += 1;
  // The pause lets the person walk out before the next one enters.
  invoke("CheckNextPerson", 1.5f);
  allowSelect = false;
  Shown(nameTxt, false);
}

void SafeHouseUI::GiveReward() {
  // The reward is granted whatever the capacity.
  KillPulse();
  // AddPerson copies the front of the queue and NextPerson removes it; the other way round, the
  // next person would get this job.
  AddPerson(job0._position);
  NextPerson(true);
  Shown(btnHolder, false);
  if (main3D && main3D->confetti) main3D->confetti->play();
}

void SafeHouseUI::GiveBasic() {
  const auto residents = static_cast<int32_t>(pd::saveData().safeHousePeople.size());
  // With room for 10, the basic job is given at 9 residents but not at 10. Then the popup opens
  // and the person stays first in the queue until ContinueGive.
  if (residents < gv::GetMaxValue()) {
    AddPerson(job1._position);
    NextPerson(false);
    Shown(rewardBtn, false);
    return;
  }
  Shown(btnHolder, false);
  if (Core* core = Need(gv::core, "gv.core"))
    if (auto* popup = Need(core->fullSafe, "core.fullSafe")) popup->Open();
}

// Continues after the full-house popup with the same person still in the room. If the house was
// not enlarged, they leave without AddPerson, so they are not hired.
void SafeHouseUI::ContinueGive(bool _gived) {
  Shown(btnHolder, true);
  if (_gived) return;  // the house is bigger now; both jobs can be taken again
  NextPerson(false);
  Shown(btnHolder, false);
}

// Copies the front of the queue into the resident lists but leaves the queue alone. A look with no
// queued entry is stored as -1.
void SafeHouseUI::AddPerson(int _job) {
  SaveData& s = pd::saveData();
  if (s.safeHousePeoplePre.empty()) {
    spdlog::error("safe house: nobody queued to hire");
    return;
  }
  // Every resident list grows together, so they stay parallel whatever the queue lists held.
  s.jobsTracker.push_back(_job);
  s.safeHousePeople.push_back(s.safeHousePeoplePre.front());
  s.safeHousePeopleHair.push_back(FirstOr(s.safeHousePeoplePreHair));
  s.safeHousePeopleDress.push_back(FirstOr(s.safeHousePeoplePreDress));
  s.safeHousePeoplePants.push_back(FirstOr(s.safeHousePeoplePrePants));
  s.safeHousePeopleHat.push_back(FirstOr(s.safeHousePeoplePreHat));
  s.safeHousePeopleShirt.push_back(FirstOr(s.safeHousePeoplePreShirt));
}

// Changes the text only; ShowButtons and HideButtons decide whether it is visible.
void SafeHouseUI::SetName(const std::string& _name) {
  if (nameTxt) nameTxt->text = _name;
}

void SafeHouseUI::FinishScreen() {
  if (bkgd) {
    // Made transparent at once, so the room stays in view until the fade begins.
    bkgd->color = Util::GetColor(kCoverHex, 0);
    // The fade waits 0.69 s and lasts 0.3 s, so the cover is complete at 0.99 s, just before Close
    // runs.
    FadeCover(bkgd.get(), 0, 1, 0.3f, 0.69f);
  }
  invoke("Close", 1.0f);
}

void SafeHouseUI::Close() {
  object()->setActive(false);
  if (main3D) world().destroy(main3D->object());
  main3D.reset();
  KillPulse();
  SaveData& s = pd::saveData();
  // The counters move on before OpenCity, so the city opens with the new progress, and the save
  // comes last to include all of it.
  s.currentStreet += 1;
  s.totalStreetCount += 1;
  s.cityProgress += 1;
  // Whoever was not hired is gone.
  s.safeHousePeoplePre.clear();
  s.safeHousePeoplePreHair.clear();
  s.safeHousePeoplePreDress.clear();
  s.safeHousePeoplePreShirt.clear();
  s.safeHousePeoplePrePants.clear();
  s.safeHousePeoplePreHat.clear();
  if (Core* core = Need(gv::core, "gv.core")) core->OpenCity(true);
  pd::save();
}

void SafeHouseUI::Pulse() { StandardPulse(*this, rewardBtn.get(), kRewardRest, kRewardPeak); }
// Takes the rest scale too, because this button's normal size is about 0.9, not 1.
void SafeHouseUI::KillPulse() { KillStandardPulse(*this, rewardBtn.get(), kRewardRest); }

// The names passed to invoke here (ShowCoins, CheckNextPerson, ShowButtons, Close) are also op
// names in this list, so rename both together.
void SafeHouseUI::describe(eng::Describer& d) {
  d.field("main3D", main3D);
  d.field("bkgd", bkgd);
  d.field("rewardBtn", rewardBtn);
  d.field("btnHolder", btnHolder);
  d.field("btn0Txt", btn0Txt);
  d.field("btn0Txt2", btn0Txt2);
  d.field("btn1Txt", btn1Txt);
  d.field("btn1Txt2", btn1Txt2);
  d.field("subTitleTxt", subTitleTxt);
  d.field("nameTxt", nameTxt);
  d.field("job0", job0);
  d.field("job1", job1);
  d.field("sendPeople", sendPeople);
  d.field("queueLength", queueLength);
  d.field("allowSelect", allowSelect);
  d.op("Open", &SafeHouseUI::Open);
  d.op("PrepareScene", &SafeHouseUI::PrepareScene);
  d.op("CheckNextPerson", &SafeHouseUI::CheckNextPerson);
  d.op("SetJobDetails", &SafeHouseUI::SetJobDetails);
  d.op("ShowButtons", &SafeHouseUI::ShowButtons);
  d.op("HideButtons", &SafeHouseUI::HideButtons);
  d.op("ShowCoins", &SafeHouseUI::ShowCoins);
  d.op("FinishScreen", &SafeHouseUI::FinishScreen);
  d.op("Close", &SafeHouseUI::Close);
  d.op("GiveReward", &SafeHouseUI::GiveReward);
  d.op("GiveBasic", &SafeHouseUI::GiveBasic);
  d.op("Pulse", &SafeHouseUI::Pulse);
  d.op("KillPulse", &SafeHouseUI::KillPulse);
}

}  // namespace sr
