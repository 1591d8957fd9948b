/*
 * Runs the screen over the city map from Open until the next street starts. Open resets the screen
 * and schedules ShowPlay, which brings in the drive button; LevelAnimDone later replaces that
 * button with the main content through ShowContent. When a city is swapped, FadeBlack schedules
 * MidFade for the black moment, and MidFade rebuilds the map and goes straight to ShowContent. The
 * pulses are delayed calls that schedule themselves again, so they run on until KillPulse cancels
 * them. Numbers, locks and badges are worked out from the save record.
 */
#include "game/city/CityUI.h"

#include <string>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/city/City.h"
#include "game/city/CityMenus.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/MainUI.h"
#include "game/core/Pulse.h"
#include "game/core/Util.h"
#include "game/core/Wiring.h"
#include "game/core/gv.h"
#include "game/screens/ElitePopup.h"
#include "game/screens/SimpleLevelBar.h"
#include "game/services/DebugMenu.h"

namespace sr {

namespace {

void Show(const eng::Ref<eng::Object>& o, bool on) {
  if (o) o->setActive(on);
}

// A pulse of its own name: rest scale at once, a 0.1 s ping-pong of two round trips to the peak,
// and again after 1.5 s.
void NamedPulse(eng::Component& owner, const char* op, eng::Object* target, float rest, float peak) {
  // Dropping the pending call first keeps a single chain of repeats when the pulse is started
  // again before the 1.5 s are over.
  owner.cancelInvoke(op);
  if (target) {
    eng::Tweens& tw = eng::tweens(target->world());
    tw.cancel(*target);
    target->setLocalScale(rest);
    tw.scale(*target, peak, kPulseLeg).pingPong(2);
  }
  owner.invoke(op, kPulseRepeat);
}

}  // namespace

// An index outside the list gives null, as an empty slot does, so callers need just one test.
CityMenuBtn* CityUI::MenuBtn(int i) const {
  return i >= 0 && i < static_cast<int>(cityMenuBtns.size()) ? cityMenuBtns[static_cast<size_t>(i)].get() : nullptr;
}

void CityUI::Open(bool) {
  object()->setActive(true);
  Show(driveBtn, false);
  Show(tutorialBubble, false);
  Show(driveFade, false);
  Show(mainContent, false);
  if (gv::core)
    if (MainUI* ui = Need(gv::core->mainUI, "core.mainUI"); ui && ui->money) ui->money->object()->setActive(true);
  KillNew();
  if (autoAim) autoAim->SetToggle(0);
  if (gv::core)
    if (DebugMenu* d = Need(gv::core->debugMenu, "core.debugMenu")) d->RandomFog();
  if (progressBar) progressBar->SetBar();
  const SaveData& s = pd::saveData();
  if (savedTxt) savedTxt->text = std::to_string(s.savedCount);
  invoke("ShowPlay", kShowPlayDelay);
  // The hint bubble comes two seconds after the drive button (4.0 against 2.0), and only when the
  // current street is 1.
  if (s.currentStreet == 1) invoke("ShowBubble", kBubbleDelay);
  RefreshVehicle();
  CheckEarnings();
}

void CityUI::CheckEarnings() {
  const SaveData& s = pd::saveData();
  // A total above 1 means at least two streets, the same point at which kSafeHouseStreets opens
  // the safe house.
  if (s.cashBoxCash >= gv::GetCashValue() && s.totalStreetCount > 1) ShowEarnings();
}

void CityUI::ShowPlay() {
  Show(driveBtn, true);
  Pulse();
}

void CityUI::ShowBubble() {
  if (!tutorialBubble) return;
  tutorialBubble->setActive(true);
  eng::Tweens& tw = eng::tweens(world());
  // An older scale tween has to end first, or it could overwrite the zero scale the bubble grows
  // from.
  tw.cancel(*tutorialBubble);
  tutorialBubble->setLocalScale(0.0f);
  tw.scale(*tutorialBubble, 1.0f, 0.3f).ease(eng::Ease::OutBack);
}

void CityUI::DriveDown() {
  // KillPulse puts the button back to scale 1, so it must run before the pressed size of 0.8 is
  // set below.
  KillPulse();
  Show(driveFade, true);
  if (driveBtn) driveBtn->setLocalScale(0.8f);
}

void CityUI::DriveUp() {
  Show(driveFade, false);
  Pulse();
}

void CityUI::LevelAnimDone() {
  KillPulse();
  Show(driveBtn, false);
  ShowContent();
}

void CityUI::ShowContent() {
  Show(mainContent, true);
  // This also cancels the tap text's pulse, so it has to come before PulseTap.
  KillPulse();
  PulseTap();
  Show(tutorialBubble, false);
  SaveData& s = pd::saveData();
  // The next street is shown: with 4 streets completed the text reads LEVEL 5.
  if (levelTxt) levelTxt->text = "LEVEL " + std::to_string(s.totalStreetCount + 1);
  CityMenuBtn* safe = MenuBtn(kSafeHouseBtn);
  CityMenuBtn* cars = MenuBtn(kVehiclesBtn);
  // A screen not in the game yet stays locked.
  const auto missing = [](CityMenu m) { return !gv::core || !CityMenuAvailable(*gv::core, m); };
  // Either reason is enough to lock. With 3 streets completed the safe house passes its rule (3 is
  // not below 2) while the vehicles stay locked (3 is below 4).
  if (safe) safe->ToggleLocked(s.totalStreetCount < kSafeHouseStreets || missing(CityMenu::SafeHouse));
  if (cars) cars->ToggleLocked(s.totalStreetCount < kVehicleStreets || missing(CityMenu::Vehicles));
  if (CityMenuBtn* guns = MenuBtn(kGunsBtn)) guns->ToggleLocked(missing(CityMenu::Guns));
  // Exact equality ties the new badge to the visit on which the menu opens; one street later the
  // test fails, and KillNew hides the badge at the next Open.
  if (s.totalStreetCount == kVehicleStreets && cars) Show(cars->newObj, true);
  if (s.totalStreetCount == kSafeHouseStreets && safe) {
    Show(safe->newObj, true);
    Show(safe->earnings, false);
  }
  if (s.totalStreetCount == 0 && safe) Show(safe->newObj, true);
  if (gv::core)
    if (eng::Object* cam = gv::core->cameraMover.get()) cam->setParent(nullptr, true);
  if (cityNameTxt && s.cityNameLoc >= 0 && s.cityNameLoc < static_cast<int32_t>(townNames.size()))
    cityNameTxt->text = townNames[static_cast<size_t>(s.cityNameLoc)];
  // The flag is set and saved at once, so the notice is not opened again for the same save record.
  if (s.hiddenLevelID >= 6 && s.firstElite == 0 && gv::core) {
    if (ElitePopup* e = Need(gv::core->elite, "core.elite")) e->Open();
    s.firstElite = 1;
    pd::save();
  }
}

void CityUI::PlaySelected() {
  if (gv::core) gv::core->PlayNextLevel();
}

void CityUI::KillNew() {
  for (int i = 0; i < 3; ++i)
    if (CityMenuBtn* b = MenuBtn(i)) Show(b->newObj, false);
  if (CityMenuBtn* safe = MenuBtn(kSafeHouseBtn)) {
    Show(safe->earnings, false);
    safe->KillPulse();
  }
  // The earnings badge was hidden just above, so this check comes last and brings it back if the
  // cash box still qualifies.
  CheckEarnings();
}

void CityUI::ShowEarnings() {
  CityMenuBtn* safe = MenuBtn(kSafeHouseBtn);
  if (!safe) return;
  Show(safe->newObj, false);
  Show(safe->earnings, true);
  safe->Pulse();
}

void CityUI::RefreshVehicle() {
  if (currentVehicleID == pd::saveData().currentVehicle || !gv::core) return;
  if (City* c = gv::core->city.get(); c && c->vehicle) c->vehicle->RefreshVehicle();
}

void CityUI::TutorialClose() {
  Show(safeHouseTutorial, false);
  if (tapToPlayTxt) tapToPlayTxt->object()->setActive(true);
}

void CityUI::FadeBlack() {
  if (!blackFade) return;
  eng::Object& fade = *blackFade->object();
  fade.setActive(true);
  blackFade->color = Util::GetColor("000000", 0);
  if (progressBar) progressBar->SetBar();
  eng::Tweens& tw = eng::tweens(world());
  // The callbacks test this reference on every step instead of keeping a raw pointer, so a step
  // without an image does nothing.
  eng::Ref<eng::Image> img(blackFade.get());
  tw.value(fade, 0.0f, 1.0f, 0.5f, [img](float a) {
    if (eng::Image* i = img.get()) i->color = Util::GetColor("000000", a);
  });
  tw.value(fade, 1.0f, 0.0f, 0.5f, [img](float a) {
      if (eng::Image* i = img.get()) i->color = Util::GetColor("000000", a);
    })
      .delay(0.6f)
      .onComplete([this] { OffBlack(); });
  // The fade to black ends at 0.5 s and the fade back starts at 0.6 s. At 0.55 s the screen is
  // fully black, which hides the change of map.
  invoke("MidFade", 0.55f);
}

void CityUI::MidFade() {
  if (!gv::core) return;
  if (City* c = gv::core->city.get()) {
    // The camera may still ride on the old map's fake car.
    if (eng::Object* cam = gv::core->cameraMover.get(); cam && cam->isChildOf(c->object())) cam->setParent(nullptr, true);
    // The old map has to go before RemakeCity, which points core.city at the new one; after that
    // the old map could no longer be reached through it.
    world().destroy(c->object());
  }
  gv::core->RemakeCity();
  ShowContent();
}

void CityUI::OffBlack() {
  if (blackFade) blackFade->object()->setActive(false);
}

void CityUI::Close() {
  object()->setActive(false);
  KillPulse();
}

// The name passed is this method's own, which is what makes the delayed call land here again.
void CityUI::Pulse() { NamedPulse(*this, "Pulse", driveBtn.get(), 1.0f, 1.1f); }

void CityUI::PulseTap() {
  NamedPulse(*this, "PulseTap", tapToPlayTxt ? tapToPlayTxt->object() : nullptr, kTapRest, kTapPeak);
}

void CityUI::KillPulse() {
  cancelInvoke("Pulse");
  cancelInvoke("PulseTap");
  eng::Tweens& tw = eng::tweens(world());
  if (driveBtn) {
    tw.cancel(*driveBtn);
    driveBtn->setLocalScale(1.0f);
  }
  // The tap text keeps its present size, unlike the drive button; PulseTap sets the rest scale
  // when it next starts.
  if (tapToPlayTxt) tw.cancel(*tapToPlayTxt->object());
}

// Both answers date from the last SetBar, and a missing bar gives false. With current street 3,
// this one looks at square 3 and GetIsBossLevel at square 2.
bool CityUI::GetIsBossLevelNext() const { return progressBar && progressBar->bossStreetActive == 1; }
bool CityUI::GetIsBossLevel() const { return progressBar && progressBar->bossStreetActivePrev == 1; }

void CityUI::describe(eng::Describer& d) {
  d.field("driveBtn", driveBtn);
  d.field("driveFade", driveFade);
  d.field("tutorialBubble", tutorialBubble);
  d.field("safeHouseTutorial", safeHouseTutorial);
  d.field("mainContent", mainContent);
  d.field("tapToPlayTxt", tapToPlayTxt);
  d.field("cityMenuBtns", cityMenuBtns);
  d.field("progressBar", progressBar);
  d.field("levelTxt", levelTxt);
  d.field("cityNameTxt", cityNameTxt);
  d.field("savedTxt", savedTxt);
  d.field("autoAim", autoAim);
  d.field("currentVehicleID", currentVehicleID);
  d.field("blackFade", blackFade);
  d.field("townNames", townNames);
  d.op("Open", &CityUI::OpenOp);
  d.op("ShowPlay", &CityUI::ShowPlay);
  d.op("ShowBubble", &CityUI::ShowBubble);
  d.op("DriveDown", &CityUI::DriveDown);
  d.op("DriveUp", &CityUI::DriveUp);
  d.op("LevelAnimDone", &CityUI::LevelAnimDone);
  d.op("ShowContent", &CityUI::ShowContent);
  d.op("PlaySelected", &CityUI::PlaySelected);
  d.op("KillNew", &CityUI::KillNew);
  d.op("ShowEarnings", &CityUI::ShowEarnings);
  d.op("RefreshVehicle", &CityUI::RefreshVehicle);
  d.op("TutorialClose", &CityUI::TutorialClose);
  d.op("FadeBlack", &CityUI::FadeBlack);
  d.op("MidFade", &CityUI::MidFade);
  d.op("OffBlack", &CityUI::OffBlack);
  d.op("Close", &CityUI::Close);
  d.op("Pulse", &CityUI::Pulse);
  d.op("PulseTap", &CityUI::PulseTap);
  d.op("KillPulse", &CityUI::KillPulse);
}

}  // namespace sr
