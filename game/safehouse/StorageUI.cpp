/*
 * Runs the storage room visit. Open makes the room, links each button to its crate and deals out
 * the prizes; SelectedChest then goes to GiveReward, directly or by way of a rewarded video.
 * GiveReward opens the crate and schedules either the leave button or the closing of the screen.
 * savedChestID carries the chosen crate through the video, and chestOpenCount decides when the
 * visit is over. Close destroys the room, advances the street counters and opens the city.
 */
#include "game/safehouse/StorageUI.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTween.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/Util.h"
#include "game/core/Wiring.h"
#include "game/core/gv.h"
#include "game/level/StreetEndScene.h"
#include "game/services/FBook.h"
#include "game/services/GA.h"

namespace sr {

void StorageUI::Open() {
  PrepareScene();
  if (cover) {
    cover->object()->setActive(true);
    const eng::vec4 c = Util::GetColor(kCoverHex, 1);
    cover->color = c;
    // The end colour keeps the same red, green and blue, so only the alpha fades. EndAnim then
    // switches the cover off and shows the money.
    eng::tweenColor(*cover, c, eng::vec4(eng::vec3(c), 0), 0.3f).onComplete([this] { EndAnim(); });
  }
  if (eng::Object* room = MakeRoom("StorageShop")) storage3D = room->get<Storage3D>();
  object()->setActive(true);
  if (noThanksBtn) noThanksBtn->setActive(false);
  if (chooseTxt) {
    chooseTxt->object()->setActive(true);
    chooseTxt->text = "TAKE SUPPLIES";
  }
  // The buttons outlive a visit, so the list is built once, while the room and its crates are new
  // each time.
  if (chestBtn.empty()) MakeChestList();
  chestOpenCount = 0;
  // Needs the new room and the button list, and resets the buttons before SetupChests gives them
  // their prizes.
  ResetChests();
  SetupChests();
  Pulse();
  GA::LogDesignDirect("Rewarded:storageReward:Suggested:" + std::to_string(pd::saveData().hiddenLevelID));
  FBook::LogRewardedEvent("RewardedSuggested", "storageReward");
}

void StorageUI::PrepareScene() { HideStreetForRoom(); }

void StorageUI::EndAnim() {
  if (cover) cover->object()->setActive(false);
  ShowMoneyDisplay(true);
}

// A button's place in this list is its crate id, so the order of the holder's children matters.
// Children without a ChestBtn are skipped and take no id.
void StorageUI::MakeChestList() {
  chestBtn.clear();
  if (!chestBtnHolder) return;
  for (eng::Object* c : chestBtnHolder->children())
    if (auto* b = c->get<ChestBtn>()) chestBtn.emplace_back(b);
}

void StorageUI::ResetChests() {
  for (size_t i = 0; i < chestBtn.size(); ++i) {
    ChestBtn* b = chestBtn[i].get();
    if (!b) continue;
    // Button i gets crate i of the room. Without such a crate the link is emptied, so no button
    // keeps one from an earlier visit.
    b->chestObj = storage3D && i < storage3D->storageItems.size() ? storage3D->storageItems[i] : eng::Ref<StorageItem>();
    b->ResetMe();
  }
}

void StorageUI::SetupChests() {
  // Each prize id gets a random key and the ids are sorted by it.
  std::array<std::pair<float, int>, kCrates> keyed{};
  auto& rng = eng::random();
  for (int i = 0; i < kCrates; ++i) keyed[static_cast<size_t>(i)] = {rng.range(0.0f, 1.0f), i};
  // Keys 0.7, 0.2, 0.9, 0.1, 0.5, 0.4 for ids 0 to 5 give the order 3, 1, 5, 4, 0, 2. Each id
  // occurs once, so no two crates share a prize.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Picks a place in the shuffled order and takes the prize id found there: place 2 in the order
  // above makes id 5 the best prize.
  const int best = keyed[static_cast<size_t>(rng.range(0, kCrates))].second;
  for (size_t i = 0; i < chestBtn.size() && i < keyed.size(); ++i)
    if (chestBtn[i]) chestBtn[i]->SetDetails(keyed[i].second, best, static_cast<int>(i));
  // The children are indexed by prize id, so only the model of the best prize is shown.
  if (storageBest)
    for (int i = 0; i < storageBest->childCount(); ++i) storageBest->child(i)->setActive(i == best);
}

void StorageUI::SelectedChest(int _id) {
  if (_id < 0 || static_cast<size_t>(_id) >= chestBtn.size() || !chestBtn[static_cast<size_t>(_id)]) {
    spdlog::error("storage: no crate {}", _id);
    return;
  }
  ChestBtn& b = *chestBtn[static_cast<size_t>(_id)];
  // An opened crate has no pressable area left; a stray press must not pay twice.
  if (b.opened) return;
  // Stored before the branch, because GiveReward takes no argument and finds its crate through
  // this field.
  savedChestID = _id;
  // The icon on the button decides: if visible, the crate needs a rewarded video, otherwise it
  // opens at once.
  if (b.rewardIcon && b.rewardIcon->activeSelf()) {
    if (auto* ads = gv::core ? Need(gv::core->adsRef, "core.adsRef") : nullptr) ads->ShowReward("storageReward");
  } else {
    GiveReward();
  }
}

void StorageUI::GiveReward() {
  if (savedChestID < 0 || static_cast<size_t>(savedChestID) >= chestBtn.size()) return;
  ChestBtn* opened = chestBtn[static_cast<size_t>(savedChestID)].get();
  // Checked here as well, since GiveReward can also be called on its own. It makes each crate
  // count once, so chestOpenCount reaches 6 only when all are open.
  if (!opened || opened->opened) return;
  chestOpenCount += 1;
  opened->SetOpened();
  if (chooseTxt) chooseTxt->text = "TAKE MORE?";
  for (auto& b : chestBtn)
    if (b) b->SetReward();
  // Crates 1 to 5 bring up the leave button after 2 s. The sixth cancels a leave button still
  // pending, hides a visible one and closes the screen 2 s later.
  if (chestOpenCount < kCrates) {
    invoke("DelayedNoThanks", 2.0f);
  } else {
    cancelInvoke("DelayedNoThanks");
    invoke("ContinueClose", 2.0f);
    if (noThanksBtn) noThanksBtn->setActive(false);
    if (chooseTxt) chooseTxt->object()->setActive(false);
  }
}

void StorageUI::DelayedNoThanks() {
  if (noThanksBtn) noThanksBtn->setActive(true);
}

void StorageUI::NoThanksSelected() { Close(); }

void StorageUI::ContinueClose() { Close(); }

void StorageUI::Close() {
  if (storage3D) world().destroy(storage3D->object());
  storage3D.reset();
  object()->setActive(false);
  KillPulse();
  // A leave pressed before the last crate's timer ran must not close twice.
  cancelInvoke("DelayedNoThanks");
  cancelInvoke("ContinueClose");
  SaveData& s = pd::saveData();
  // Advanced before OpenCity, so the city opens with the new progress; the save follows to include
  // everything.
  s.currentStreet += 1;
  s.totalStreetCount += 1;
  s.cityProgress += 1;
  if (Core* core = Need(gv::core, "gv.core")) core->OpenCity(true);
  pd::save();
}

void StorageUI::Pulse() {
  // Pulse schedules itself again every 1.5 s. Dropping the pending call first keeps a direct call
  // from starting a second chain.
  cancelInvoke("Pulse");
  if (chooseTxt) {
    eng::Object& t = *chooseTxt->object();
    auto& tw = eng::tweens(world());
    tw.cancel(t);
    // Back to the rest size first, so a pulse cut off halfway does not make the title grow from
    // one round to the next.
    t.setLocalScale(kTitleRest);
    tw.scale(t, kTitlePeak, 0.1f).pingPong(2);
  }
  invoke("Pulse", 1.5f);
}

void StorageUI::KillPulse() {
  // Removes the call that Pulse has pending, without which the title would start pulsing again.
  cancelInvoke("Pulse");
  if (chooseTxt) {
    eng::tweens(world()).cancel(*chooseTxt->object());
    chooseTxt->object()->setLocalScale(1.0f);
  }
}

// The names passed to invoke and cancelInvoke here are also op names in this list, so a rename
// must change both.
void StorageUI::describe(eng::Describer& d) {
  d.field("chestBtn", chestBtn);
  d.field("chestBtnHolder", chestBtnHolder);
  d.field("storageBest", storageBest);
  d.field("noThanksBtn", noThanksBtn);
  d.field("chooseTxt", chooseTxt);
  d.field("storage3D", storage3D);
  d.field("cover", cover);
  d.field("chestOpenCount", chestOpenCount);
  d.field("savedChestID", savedChestID);
  d.op("Open", &StorageUI::Open);
  d.op("PrepareScene", &StorageUI::PrepareScene);
  d.op("MakeChestList", &StorageUI::MakeChestList);
  d.op("ResetChests", &StorageUI::ResetChests);
  d.op("SetupChests", &StorageUI::SetupChests);
  d.op("GiveReward", &StorageUI::GiveReward);
  d.op("DelayedNoThanks", &StorageUI::DelayedNoThanks);
  d.op("NoThanksSelected", &StorageUI::NoThanksSelected);
  d.op("ContinueClose", &StorageUI::ContinueClose);
  d.op("Close", &StorageUI::Close);
  d.op("EndAnim", &StorageUI::EndAnim);
  d.op("Pulse", &StorageUI::Pulse);
  d.op("KillPulse", &StorageUI::KillPulse);
}

}  // namespace sr
