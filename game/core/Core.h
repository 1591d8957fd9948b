#pragma once
// The one central component of the main scene. It boots the game, owns a reference to every
// screen and manager (other code reaches them as gv::core-><field>), routes every button
// command, grants rewards and switches between the street, the home screen and the city map.
//
// References are set when the scene is built; callers reach them through Need() (Wiring.h),
// which logs a missing one as an error. Screens still being built are the pending fields of
// game/Subsystems.cpp: their fields stay empty and their steps are skipped with a warning.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Tracked.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "game/core/AudioSource.h"
#include "game/core/ButtonCore.h"
#include "game/core/MainUI.h"
#include "game/core/TimerManager.h"
#include "game/services/Ads.h"
#include "game/services/MaxMediation.h"
#include "game/services/NotifyQuestion.h"

namespace sr {

class SettingsPopup;
class RatePopupChecker;
class TutorialManager;
class LevelManager;
class NextPopup;
class NoRewardAvailablePopup;
class Retry;
class RetryReward;
class EndSpeech;
class LevelComplete;
class Home;
class TouchDragger;
class Runner_SceneManager;
class LevelRunner;
class MessageManager;
class City;
class CityUI;
class GunsMenu;
class VehicleMenu;
class GunShopUI;
class StorageUI;
class OfferPopup;
class DamageFader;
class DebugMenu;
class GoogReview;
class SurveyPopup;
class SaveQuestion;
class SpawnOverlay;
class SafeHouseUI;
class SafeHouseLiveUI;
class FullSafePopup;
class ElitePopup;
class CamShakeSimple;


class Core : public eng::ComponentT<Core> {
 public:
  static constexpr const char* kTypeName = "Core";

  // --- scene references, in declaration order ---
  eng::Ref<Ads> adsRef;
  eng::Ref<MaxMediation> Max;
  // The save record lives in pd (pd::saveData()).
  bool isLoaded = false;
  eng::Ref<MainUI> mainUI;
  eng::Ref<eng::Object> blackness;
  eng::Ref<eng::Image> Flash;  // the full-screen white image (gv::Flash)
  eng::Ref<SettingsPopup> settingsPopup;
  eng::Ref<AudioSource> music;
  eng::Ref<RatePopupChecker> ratePopup;
  eng::Ref<eng::Object> cameraMover;
  eng::Ref<TutorialManager> tutorialManager;
  eng::Ref<LevelManager> levelManager;
  eng::Ref<NextPopup> nextPopup;
  eng::Ref<NoRewardAvailablePopup> noRewards;
  eng::Ref<Retry> retry;
  eng::Ref<RetryReward> retryReward;
  eng::Ref<EndSpeech> endSpeech;
  eng::Ref<LevelComplete> levelComplete;
  eng::Ref<Home> home;
  eng::Ref<TouchDragger> touchDragger;
  eng::Ref<Runner_SceneManager> sceneManager;
  eng::Ref<eng::Object> bombButton;
  eng::Ref<LevelRunner> levelRunner;  // reassigned by LevelManager.InitLevel
  eng::Ref<MessageManager> messageManager;
  eng::Ref<City> city;  // reassigned when the city map is (re)built
  eng::Ref<CityUI> cityUI;
  eng::Ref<GunsMenu> gunMenu;
  eng::Ref<VehicleMenu> vehicleMenu;
  eng::Ref<GunShopUI> gunShop;
  eng::Ref<StorageUI> storageShop;
  eng::Ref<OfferPopup> offer;
  eng::Ref<DamageFader> damageFader;
  eng::Ref<DebugMenu> debugMenu;
  eng::Ref<GoogReview> goog;
  eng::Ref<SurveyPopup> survey;
  eng::Ref<SaveQuestion> saveQuestion;
  eng::Ref<SpawnOverlay> spawn;
  eng::Ref<SafeHouseUI> safeHouse;
  eng::Ref<SafeHouseLiveUI> safeHouseLive;
  eng::Ref<FullSafePopup> fullSafe;
  eng::Ref<NotifyQuestion> notifier;
  eng::Ref<ElitePopup> elite;
  eng::Ref<TimerManager> timers;
  eng::Ref<CamShakeSimple> camShake;
  eng::Ref<eng::Camera> mainCamera;

  // --- lifecycle (start-up) ---
  void awake() override;
  void start() override;
  void InitServices();
  void SetupAds();
  void LoadData();
  void BeginLevel();
  void BeginMenu() { BeginLevel(); }
  void BeginNextLevel();
  void OnApplicationFocus(bool focus);
  void OnApplicationPause(bool) {}
  void OnApplicationQuit() {}
  // Consent-screen hooks; the normal start does not use them.
  void LoadCheckGDPr() { InitServices(); }
  void GDPRDone() { InitServices(); }
  void InitStartingGDPRSettings();
  void InitNotifications() {}
  void LocalizeMisc() {}
  void FingerRaised() {}
  void PostInterstitial() {}

  void onApplicationFocus(bool focus) override { OnApplicationFocus(focus); }
  void onApplicationPause(bool pause) override { OnApplicationPause(pause); }
  void onApplicationQuit() override { OnApplicationQuit(); }
  // The hooks that lead back here go with this Core.
  void onDestroy() override;

  // Device class from a camera aspect (width / height): "ipad", "old" or "normal".
  static const char* DeviceModeFor(double aspect);

  // --- button router ---
  void ButtonDown(const std::string& _type, ButtonCore* _ref);
  void ButtonUp(const std::string& _type, ButtonCore* _ref);
  void ButtonClick(const std::string& _type, ButtonCore* _ref);

  // --- rewards and transitions ---
  void GiveReward(const std::string& _type, bool _gotReward);
  void PlayNextLevel();
  void OpenCity(bool _isComplete);
  void RemakeCity();
  void EnterHome();
  void AutoNext();
  void OpenRoundComplete();
  void CheckAskRate();
  void AskRate();
  eng::Object* Instant(const std::string& _path, eng::Object* parent, const eng::vec3& _pos,
                       const eng::vec3& _scl, const eng::vec3& _rot);
  void UpdateCoins();
  // The city screen's guns and vehicles menus, instantiated and opened (also for the console).
  void OpenGunMenu();
  void OpenVehicleMenu();
  void VibrationLock();
  void VibrationUnlock();

  // Poses of the camera rig (local position, local Euler angles).
  static constexpr eng::vec3 kStreetCamPos{-0.5730006f, 1.92153f, -5.784695f};
  static constexpr eng::vec3 kStreetCamRot{0.0f, 90.00001f, 26.343f};

  void describe(eng::Describer& d) override;

 private:
  // Puts the camera rig at a pose at once (zero-duration tweens once tweens exist).
  void PlaceCamera(const eng::vec3& pos, const eng::vec3& rot);
};

}  // namespace sr
