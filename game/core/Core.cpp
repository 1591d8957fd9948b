/*
 * Brings the game up and acts as its hub. start() publishes this object as gv::core and begins
 * loading the record; the loaded callback leads to InitServices, which starts analytics and ads
 * and goes on to LoadData, and that prepares the record and the main UI before beginning the first
 * level. Afterwards other code comes here to change levels, grant rewards, place the camera or
 * create objects. The record is shared through pd::saveData(), changed in place and written out at
 * checkpoints.
 */
#include "game/core/Core.h"

#include <spdlog/spdlog.h>

#include <string_view>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "game/city/City.h"
#include "game/city/CityUI.h"
#include "game/armoury/GunsMenu.h"
#include "game/armoury/VehicleMenu.h"
#include "game/armoury/GunShopUI.h"
#include "game/combat/HitFeedback.h"
#include "game/combat/TouchDragger.h"
#include "game/core/MainUI.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelRunner.h"
#include "game/level/Runner_SceneManager.h"
#include "game/screens/SimpleLevelBar.h"
#include "game/core/DataManager.h"
#include "game/core/Layers.h"
#include "game/core/Util.h"
#include "game/core/Wiring.h"
#include "game/core/gv.h"
#include "game/safehouse/SafeHouseUI.h"
#include "game/safehouse/StorageUI.h"
#include "game/screens/FullSafePopup.h"
#include "game/screens/Home.h"
#include "game/screens/ElitePopup.h"
#include "game/safehouse/SafeHouseLiveUI.h"
#include "game/screens/OfferPopup.h"
#include "game/screens/LevelComplete.h"
#include "game/survivors/Speech.h"
#include "game/screens/Retry.h"
#include "game/services/FBook.h"
#include "game/services/GA.h"
#include "game/screens/NoRewardAvailablePopup.h"
#include "game/screens/SurveyPopup.h"
#include "game/services/DebugMenu.h"
#include "game/services/GoogReview.h"
#include "game/services/RatePopupChecker.h"
#include "game/services/SettingsPopup.h"
#include "game/services/TutorialManager.h"
#include "game/survivors/SaveQuestion.h"
#include "game/survivors/SpawnOverlay.h"
#include "platform/services/Services.h"

namespace sr {

namespace {

// The whole record, at each checkpoint.
void SaveGame() { pd::save(); }

}  // namespace

// Sorts screens by width over height, widest first, with the limits included: 3:4 is 0.75 and
// gives "ipad", 9:16 is 0.5625 and gives "old", 9:19.5 is about 0.46 and gives "normal".
const char* Core::DeviceModeFor(double aspect) {
  if (aspect >= 0.65) return "ipad";
  if (aspect >= 0.5) return "old";
  return "normal";
}

void Core::awake() {
  if (FBook::IsInitialized())
    FBook::ActivateApp();
  else
    FBook::Init([] { FBook::ActivateApp(); });
}

void Core::start() {
  // Set before loading starts, because the loaded callback reaches this object through the handle.
  gv::core = this;
  plat::services().app.targetFrameRate = 60;
  plat::services().app.vSyncCount = 0;
  // The tween service keeps room for 5000 tweens from its start.
  eng::tweens(world());
  eng::Physics& physics = world().system<eng::Physics>();
  // Objects on the two layers of each pair pass through one another.
  physics.ignoreLayerCollision(Layers::kGun, Layers::kNoGun);
  physics.ignoreLayerCollision(Layers::kNoSurvivor, Layers::kSurvivor);
  if (mainCamera) gv::deviceMode = DeviceModeFor(mainCamera->aspect());
  if (camShake && mainCamera) {
    camShake->mainCamera = mainCamera;
    // The shake takes the camera's place at start-up as its original position.
    camShake->originalCameraPosition = mainCamera->object()->position();
  }
  // Loading ends by handing back to InitServices.
  DataManager::onLoaded = [] {
    // Looked up again rather than captured, so a Core destroyed during loading is not called.
    if (gv::core) gv::core->InitServices();
  };
  // Must follow the assignment of onLoaded, or a load that ends at once would find no callback.
  DataManager::Load();
}

void Core::onDestroy() {
  // By now the handle already reads as none; whether it was this Core is in its raw pointer.
  if (gv::core.raw() != this) return;
  // Reached only by the current Core. One that has already been replaced returned above, leaving
  // its successor's handle and callback alone.
  gv::core = nullptr;
  DataManager::onLoaded = nullptr;
}

void Core::InitServices() {
  // The record's analyticsOn does not gate this.
  GA::Initialize();
  gv::GAOK = true;
  SetupAds();
  LoadData();
}

// Runs from InitServices and again from LoadData; wasSetup lets only the first call through, and
// it is set before Setup() so that a nested call would also stop here.
void Core::SetupAds() {
  if (!adsRef || adsRef->wasSetup) return;
  adsRef->wasSetup = true;
  adsRef->Setup();
}

void Core::LoadData() {
  // A reference into the shared record: the changes below are seen everywhere at once but reach
  // storage only with SaveGame.
  SaveData& save = pd::saveData();
  // Every street is built from "Level6", whatever the file holds.
  save.currentLevel = 6;
  SetupAds();
  if (timers) timers->Begin();
  if (notifier) notifier->StartNotifications();
  // A player who comes back finds the cash box full; the very first start does not.
  if (!save.firstOpen) save.cashBoxCash = gv::GetCashValue();
  if (auto& p = plat::services().publisher) {
    p->setAnalyticsConsent(true);
    p->setAgeAboveRequired(true);
    p->setTermsAccepted(true);
    p->setTailoredAdsConsent(true);
  }
  gv::ResetStartTime();
  if (mainUI) mainUI->InitUI();
  UpdateCoins();
  // From here on OnApplicationFocus reacts; a loss of focus during loading is ignored, as the
  // record is not ready.
  isLoaded = true;
  spdlog::info("CHECK STATE {}  {}", save.currentLevel, save.firstOpen ? "True" : "False");
  BeginLevel();
  // Cleared only after BeginLevel, so the cash box test, the log line and the level's set-up still
  // see a first start as one. The save that follows makes it last.
  save.firstOpen = false;
  SaveGame();
}

// Begins the first level after loading. Unlike BeginNextLevel it clears no earlier level and
// leaves the camera where it is.
void Core::BeginLevel() {
  spdlog::info("== LEVEL BEGIN");
  if (sceneManager) sceneManager->object()->setActive(true);
  if (levelManager) levelManager->InitLevel(false);
  GA::LogLevelStart(pd::saveData().hiddenLevelID);
  gv::StartLevelTime();
  spdlog::info("== LEVEL BEGIN DONE");
}

// Moves from the home screen to a new street. A missing part is skipped and the remaining steps
// still run.
void Core::BeginNextLevel() {
  PlaceCamera(kStreetCamPos, kStreetCamRot);
  if (Runner_SceneManager* scenery = Need(sceneManager, "core.sceneManager")) scenery->OnSides();
  if (LevelManager* m = Need(levelManager, "core.levelManager")) {
    // The old level has to go before the new one is built, or its clearing would take the new one
    // with it.
    m->ClearLevel();
    m->InitLevel(false);
  }
  GA::LogLevelStart(pd::saveData().hiddenLevelID);
  gv::StartLevelTime();
  // Last: the new level sets the street's long shadows, the closed home screen the short ones.
  if (Home* h = Need(home, "core.home")) h->Close();
}

void Core::OnApplicationFocus(bool focus) {
  SaveData& save = pd::saveData();
  // Acts on one event per record: the first loss of focus once loading is done. Since firstExit is
  // saved straight away, later exits and later runs stop here.
  if (!isLoaded || focus || save.firstExit != 0) return;
  save.firstExit = 1;
  // The level is part of the event's name: with hiddenLevelID 3 it is FirstMinimizeGame_3.
  GA::LogCustom("FirstMinimizeGame_" + std::to_string(save.hiddenLevelID));
  SaveGame();
}

// Changes the record in memory only; the next SaveGame writes it.
void Core::InitStartingGDPRSettings() {
  SaveData& save = pd::saveData();
  save.analyticsOn = 1;
  save.personalisedAds = 1;
  save.hasAcceptedGDPR = 0;
}

void Core::GiveReward(const std::string& _type, bool) {
  GA::LogCustom("Reward:" + _type);
  // A type with no registered function grants nothing, yet it is still logged and the record still
  // saved. The second argument is ignored.
  if (RewardFn grant = FindReward(_type)) grant(*this);
  SaveGame();
}

void Core::EnterHome() {
  if (home) home->Open();
}

// Goes on to the next level without clearing, moving the camera or logging a start, and stops
// after the final level.
void Core::AutoNext() {
  LevelManager* m = Need(levelManager, "core.levelManager");
  if (!m || m->isFinalLevel) return;
  m->InitLevel(false);
}

// Opens nothing itself; the end of a round is a save checkpoint.
void Core::OpenRoundComplete() { SaveGame(); }

void Core::CheckAskRate() { AskRate(); }
void Core::AskRate() {
  if (auto* g = Need(goog, "core.goog")) g->InitReview();
}

// Creates an object from a path and places it relative to its parent. The result is null when
// nothing could be created, so callers must check it.
eng::Object* Core::Instant(const std::string& _path, eng::Object* parent, const eng::vec3& _pos,
                           const eng::vec3& _scl, const eng::vec3& _rot) {
  eng::Object* o = world().instantiate(_path, parent);
  if (!o) return nullptr;
  o->setParent(parent, false);
  // Position, scale and rotation are local values, so they are set once the parent is in place.
  o->setLocalPosition(_pos);
  o->setLocalScale(_scl);
  o->setLocalEulerAngles(_rot);
  return o;
}

void Core::UpdateCoins() {
  if (mainUI && mainUI->money) mainUI->money->UpdateGold(true);
}

// The sr:: prefix selects the free function; without it the name would resolve to this member,
// which takes no argument.
void Core::OpenGunMenu() { sr::OpenGunMenu(*this); }
void Core::OpenVehicleMenu() { sr::OpenVehicleMenu(*this); }

void Core::VibrationLock() {
  Util::vibrationIsLocked = true;
  // Dropping the pending unlock makes the lock last 0.1 s from the latest call: calls at 0 and
  // 0.06 s unlock at 0.16 s, not at 0.1 s.
  cancelInvoke("VibrationUnlock");
  invoke("VibrationUnlock", 0.1f);
}

void Core::VibrationUnlock() { Util::vibrationIsLocked = false; }

void Core::PlaceCamera(const eng::vec3& pos, const eng::vec3& rot) {
  // With no mover the camera stays put and the caller carries on.
  if (!cameraMover) return;
  // Zero-duration tweens: written before this returns, and again at the next tween step.
  eng::Tweens& tw = eng::tweens(world());
  tw.move(*cameraMover, pos, 0.0f);
  tw.rotate(*cameraMover, rot, 0.0f);
}

void Core::describe(eng::Describer& d) {
  // The references whose types are part of the build; the others (the pending fields of
  // game/Subsystems.cpp) join as their screens do.
  d.field("adsRef", adsRef);
  d.field("Max", Max);
  d.field("isLoaded", isLoaded);
  d.field("mainUI", mainUI);
  d.field("blackness", blackness);
  d.field("Flash", Flash);
  d.field("music", music);
  d.field("cameraMover", cameraMover);
  d.field("bombButton", bombButton);
  d.field("levelManager", levelManager);
  d.field("nextPopup", nextPopup);
  d.field("retry", retry);
  d.field("retryReward", retryReward);
  d.field("endSpeech", endSpeech);
  d.field("levelComplete", levelComplete);
  d.field("home", home);
  d.field("levelRunner", levelRunner);
  d.field("messageManager", messageManager);
  d.field("touchDragger", touchDragger);
  d.field("sceneManager", sceneManager);
  d.field("damageFader", damageFader);
  d.field("camShake", camShake);
  d.field("notifier", notifier);
  d.field("timers", timers);
  d.field("mainCamera", mainCamera);
  d.field("settingsPopup", settingsPopup);
  d.field("ratePopup", ratePopup);
  d.field("tutorialManager", tutorialManager);
  d.field("noRewards", noRewards);
  d.field("debugMenu", debugMenu);
  d.field("goog", goog);
  d.field("survey", survey);
  d.field("saveQuestion", saveQuestion);
  d.field("spawn", spawn);
  d.field("city", city);
  d.field("cityUI", cityUI);
  d.field("elite", elite);
  d.field("gunMenu", gunMenu);
  d.field("vehicleMenu", vehicleMenu);
  d.field("offer", offer);
  d.field("safeHouseLive", safeHouseLive);
  d.op("OpenGunMenu", &Core::OpenGunMenu);
  d.op("OpenVehicleMenu", &Core::OpenVehicleMenu);
  d.field("gunShop", gunShop);
  d.field("storageShop", storageShop);
  d.field("safeHouse", safeHouse);
  d.field("fullSafe", fullSafe);
  d.op("InitServices", &Core::InitServices);
  d.op("SetupAds", &Core::SetupAds);
  d.op("LoadData", &Core::LoadData);
  d.op("BeginLevel", &Core::BeginLevel);
  d.op("BeginMenu", &Core::BeginMenu);
  d.op("BeginNextLevel", &Core::BeginNextLevel);
  d.op("PlayNextLevel", &Core::PlayNextLevel);
  d.op("RemakeCity", &Core::RemakeCity);
  d.op("EnterHome", &Core::EnterHome);
  d.op("AutoNext", &Core::AutoNext);
  d.op("OpenRoundComplete", &Core::OpenRoundComplete);
  d.op("CheckAskRate", &Core::CheckAskRate);
  d.op("AskRate", &Core::AskRate);
  d.op("UpdateCoins", &Core::UpdateCoins);
  d.op("VibrationLock", &Core::VibrationLock);
  // VibrationLock passes this same name to invoke and cancelInvoke, so the strings must change
  // together.
  d.op("VibrationUnlock", &Core::VibrationUnlock);
}

}  // namespace sr
