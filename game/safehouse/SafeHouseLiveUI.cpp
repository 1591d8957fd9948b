/*
 * Runs the live safe house screen, from hiding the city to returning to it. Open keeps the camera
 * pose, makes a new 3D room, fills it with residents and then brings buttons and meter up to date;
 * Close undoes this. In between, the salary timers drive the job bar and PaySalary, while presses
 * end in PurchaseUpgrade and CollectCash. The money lives in the saved data, and UpdateCashMeter
 * derives the meter and the collect button from it. As an active collect button holds back
 * PaySalary, the meter must be refreshed after each change to the box or its capacity.
 */
#include "game/safehouse/SafeHouseLiveUI.h"

#include <algorithm>
#include <fmt/format.h>

#include <string>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTween.h"
#include "game/armoury/CityReturn.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/Pulse.h"
#include "game/core/Util.h"
#include "game/core/Wiring.h"
#include "game/core/gv.h"
#include "game/level/Runner_SceneManager.h"
#include "game/safehouse/SafeHouseLive.h"
#include "game/safehouse/UpgradeIdleBtn.h"
#include "game/services/FBook.h"
#include "game/services/GA.h"

namespace sr {

namespace {
constexpr float kCashBoxPeak = 1.3f;

// The cancel comes first, because a tween still running on the object would overwrite the new pose
// at its next step.
void PlaceAtOnce(eng::World& w, eng::Object& o, const eng::vec3& pos, const eng::vec3& rot) {
  eng::tweens(w).cancel(o);
  o.setLocalPosition(pos);
  o.setLocalEulerAngles(rot);
}
}  // namespace

void SafeHouseLiveUI::Open() {
  Core* core = gv::core.get();
  const SaveData& save = pd::saveData();
  object()->setActive(true);
  if (core && core->cameraMover) {
    // Must happen before PrepareScene moves the camera, or Close would return it to the room's
    // view instead of the city's.
    savedCamPos = core->cameraMover->localPosition();
    savedCamRot = core->cameraMover->localEulerAngles();
  }
  GA::LogDesignDirect("Rewarded:doubleSpeed:Suggested:" + std::to_string(save.hiddenLevelID));
  FBook::LogRewardedEvent("RewardedSuggested", "doubleSpeed");
  // The flag is saved straight away, so the first-visit event is logged once per save even if the
  // game quits on this screen.
  if (save.firstSafeHouse == 0) {
    GA::LogCustom("FirstSafeHouseEnter");
    pd::saveData().firstSafeHouse = 1;
    pd::save();
  }
  if (core) HideCity(*core);
  PrepareScene();
  // Needs the room that PrepareScene has just stored in main3D.
  BuildCharacters();
  RefreshButtons();
  UpdateCashMeter();
}

void SafeHouseLiveUI::PrepareScene() {
  Core* core = gv::core.get();
  if (!core) return;
  if (Runner_SceneManager* sm = Need(core->sceneManager, "core.sceneManager")) sm->object()->setActive(false);
  // A room left from an earlier call goes first, so that two are never kept. main3D is then set
  // again, to null if the template gives no room.
  if (main3D) world().destroy(main3D->object());
  eng::Object* room = core->Instant("SafeHouseLive", nullptr, kRoomPos, eng::vec3(1), eng::vec3(0));
  main3D = room ? room->get<SafeHouseLive>() : nullptr;
  Need(main3D, "the \"SafeHouseLive\" template");
  if (eng::Object* cam = Need(core->cameraMover, "core.cameraMover")) PlaceAtOnce(world(), *cam, kCamPos, kCamRot);
}

void SafeHouseLiveUI::BuildCharacters() {
  if (SafeHouseLive* room = Need(main3D, "safeHouseLive.main3D")) room->BuildCharacters();
}

void SafeHouseLiveUI::Close() {
  KillPulse();
  Core* core = gv::core.get();
  if (core) ReturnToCity(*core);
  object()->setActive(false);
  // Comes after ReturnToCity, so the pose kept by Open replaces whatever pose or tween the camera
  // has by then.
  if (core && core->cameraMover) PlaceAtOnce(world(), *core->cameraMover, savedCamPos, savedCamRot);
  if (main3D) world().destroy(main3D->object());
  main3D = nullptr;
}

void SafeHouseLiveUI::RefreshButtons() {
  for (auto& b : upgradeBtns)
    if (b) b->SetDetails();
}

void SafeHouseLiveUI::UpdateCashMeter() {
  const int32_t cash = pd::saveData().cashBoxCash;
  const int32_t cap = gv::GetCashValue();
  // 150 in a box for 200 gives 0.75, and 250 is clamped to 1. A capacity of 0 or less counts as
  // full, which also avoids dividing by zero.
  const float fill = std::clamp(cap > 0 ? static_cast<float>(cash) / static_cast<float>(cap) : 1.0f, 0.0f, 1.0f);
  if (cashFill) cashFill->fillAmount = fill;
  const std::string text = fmt::format("${}", cash);
  if (cashTxt) cashTxt->text = text;
  if (cashBoxCollectTxt) cashBoxCollectTxt->text = text;
  // The collect button and the job bar exclude each other: a full box shows the button and pulses,
  // any other shows the bar.
  const bool full = fill >= 1.0f;
  if (collectBtn) collectBtn->setActive(full);
  if (jobBar) jobBar->setActive(!full);
  if (full)
    Pulse();
  else
    KillPulse();
}

void SafeHouseLiveUI::PaySalary() {
  // A visible collect button means the box is full, so nothing more is paid until CollectCash
  // empties it.
  if (collectBtn && collectBtn->activeSelf()) return;
  if (main3D) main3D->FireSalary();
  // Read after FireSalary, so the meter shows the box as the payment left it.
  UpdateCashMeter();
}

void SafeHouseLiveUI::AnimateJobBar(float spd) {
  eng::Image* fill = jobFill.get();
  if (!fill) return;
  // Drops the previous run of the bar, which would otherwise go on writing the same fill amount.
  // spd is passed as the tween's duration, so a larger value makes a slower bar.
  eng::tweens(world()).cancel(*fill->object());
  eng::tweenFill(*fill, 0.0f, 1.0f, spd).repeat(0);
}

// Does not compare the price with the gold itself: the upgradeIdle press ignores a button whose
// unavailable badge is showing, and other callers must check likewise.
void SafeHouseLiveUI::PurchaseUpgrade(int _id) {
  SaveData& save = pd::saveData();
  switch (_id) {
    case UpgradeIdleBtn::kSpeed:
      // Keep the charge ahead of the level increase in these cases, or a price worked out from the
      // level would be that of the next one.
      save.gold -= gv::GetSpeedCost();
      save.upgrade0 += 1;
      GA::LogCustom("SafeHouseUpgrade0");
      break;
    case UpgradeIdleBtn::kCapacity:
      save.gold -= gv::GetMaxCost();
      save.upgrade1 += 1;
      GA::LogCustom("SafeHouseUpgrade1");
      break;
    case UpgradeIdleBtn::kCashBox:
      save.gold -= gv::GetCashCost();
      save.upgrade2 += 1;
      GA::LogCustom("SafeHouseUpgrade2");
      break;
    // Costs no gold. It only asks for the rewarded video while the button shows its video icon;
    // the double speed itself starts in GiveReward.
    case UpgradeIdleBtn::kDoubleSpeed: {
      UpgradeIdleBtn* b = static_cast<size_t>(_id) < upgradeBtns.size() ? upgradeBtns[static_cast<size_t>(_id)].get() : nullptr;
      if (b && b->rewardVideoIcon && b->rewardVideoIcon->activeSelf() && gv::core)
        if (Ads* ads = Need(gv::core->adsRef, "core.adsRef")) ads->ShowReward("doubleSpeed");
      break;
    }
    // An unknown id leaves before anything is saved or any button reacts.
    default: return;
  }
  pd::save();
  if (gv::core) gv::core->UpdateCoins();
  RefreshButtons();
  // A larger capacity can end the full state: with 200 in the box, going from 200 to 300 drops the
  // fill from 1 to about 0.67, and the job bar replaces the collect button.
  UpdateCashMeter();
  if (static_cast<size_t>(_id) < upgradeBtns.size())
    if (UpgradeIdleBtn* b = upgradeBtns[static_cast<size_t>(_id)].get()) b->Tapped();
}

void SafeHouseLiveUI::CollectCash() {
  SaveData& save = pd::saveData();
  save.gold += save.cashBoxCash;
  save.cashBoxCash = 0;
  // Runs once the box is zeroed, so with a positive capacity the collect button disappears and
  // PaySalary works again.
  UpdateCashMeter();
  pd::save();
  if (gv::core) gv::core->UpdateCoins();
  if (collectBtnExplode) collectBtnExplode->play();
  // Comes after the gold has grown, since upgrades that were too dear may now be affordable.
  RefreshButtons();
}

void SafeHouseLiveUI::GiveReward() {
  // Set before the timer starts, so whatever StartDoubleTime triggers already sees the double
  // speed as active.
  gv::doubleSpeedActive = true;
  if (gv::core)
    if (TimerManager* t = Need(gv::core->timers, "core.timers")) t->StartDoubleTime();
}

// Despite its name, secondsPassed is treated as time left: 0 or less means the reward is over. The
// button handles it when there is one.
void SafeHouseLiveUI::RefreshTimer(int32_t secondsPassed) {
  if (static_cast<size_t>(UpgradeIdleBtn::kDoubleSpeed) < upgradeBtns.size())
    if (UpgradeIdleBtn* b = upgradeBtns[UpgradeIdleBtn::kDoubleSpeed].get()) {
      b->RefreshTimer(secondsPassed);
      return;
    }
  // Without the button the countdown must still end the reward.
  if (secondsPassed <= 0) EndReward();
}

// Takes back all signs of the double speed: the flag, the on-screen marker and the bar's colour,
// then tells the timers.
void SafeHouseLiveUI::EndReward() {
  gv::doubleSpeedActive = false;
  ShowDoubleSpeeder(false);
  SetJobFillColor(Util::GetColor(kFillHex));
  if (gv::core)
    if (TimerManager* t = Need(gv::core->timers, "core.timers")) t->EndDouble();
}

void SafeHouseLiveUI::ShowDoubleSpeeder(bool on) {
  if (doubleSpeeder) doubleSpeeder->setActive(on);
}

void SafeHouseLiveUI::SetJobFillColor(const eng::vec4& color) {
  if (jobFill) jobFill->color = color;
}

void SafeHouseLiveUI::Pulse() { StandardPulse(*this, cashBox.get(), 1.0f, kCashBoxPeak); }
void SafeHouseLiveUI::KillPulse() { KillStandardPulse(*this, cashBox.get()); }

void SafeHouseLiveUI::describe(eng::Describer& d) {
  d.field("main3D", main3D);
  d.field("upgradeBtns", upgradeBtns);
  d.field("cashTxt", cashTxt);
  d.field("cashBoxCollectTxt", cashBoxCollectTxt);
  d.field("cashFill", cashFill);
  d.field("collectBtn", collectBtn);
  d.field("cashBox", cashBox);
  d.field("collectBtnExplode", collectBtnExplode);
  d.field("jobBar", jobBar);
  d.field("jobFill", jobFill);
  d.field("doubleSpeeder", doubleSpeeder);
  d.field("savedCamPos", savedCamPos);
  d.field("savedCamRot", savedCamRot);
  d.op("Open", &SafeHouseLiveUI::Open);
  d.op("Close", &SafeHouseLiveUI::Close);
  d.op("PrepareScene", &SafeHouseLiveUI::PrepareScene);
  d.op("BuildCharacters", &SafeHouseLiveUI::BuildCharacters);
  d.op("RefreshButtons", &SafeHouseLiveUI::RefreshButtons);
  d.op("UpdateCashMeter", &SafeHouseLiveUI::UpdateCashMeter);
  d.op("PaySalary", &SafeHouseLiveUI::PaySalary);
  d.op("CollectCash", &SafeHouseLiveUI::CollectCash);
  d.op("GiveReward", &SafeHouseLiveUI::GiveReward);
  d.op("EndReward", &SafeHouseLiveUI::EndReward);
  d.op("Pulse", &SafeHouseLiveUI::Pulse);
  d.op("KillPulse", &SafeHouseLiveUI::KillPulse);
}

}  // namespace sr
