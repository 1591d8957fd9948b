#pragma once
// What the survivors and the between-level screens call outside their own folders: the central
// component, its services and the running level. The scene wiring fills these from Core and the
// current LevelRunner; tests fill them with fakes. An empty entry does nothing (or reads as
// none), so a screen works before every collaborator of the scene exists.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Tracked.h"

namespace sr {

class RunningMan;
class Home;
class LevelComplete;
class Retry;
class RetryReward;
class GrabMeter;
class EndSpeech;
class MessageManager;

struct Links {
  // --- scene objects ---
  eng::Ref<eng::Object> touchAim;      // Core.touchDragger's object
  eng::Ref<eng::Object> moneyDisplay;  // the HUD money display's object
  eng::Ref<eng::Object> bombButton;    // Core.bombButton
  eng::Ref<eng::Object> levelBar;      // the HUD's level bar object
  eng::Ref<eng::Object> cameraMover;   // the camera rig

  // --- our screens (Core's fields) ---
  eng::Ref<Home> home;
  eng::Ref<LevelComplete> levelComplete;
  eng::Ref<Retry> retry;
  eng::Ref<RetryReward> retryReward;
  eng::Ref<GrabMeter> grabMeter;
  eng::Ref<EndSpeech> endSpeech;
  eng::Ref<MessageManager> messageManager;

  // --- Core ---
  std::function<void()> beginNextLevel;
  std::function<void()> enterHome;
  std::function<void()> updateCoins;
  std::function<void()> save;  // pd.save()
  std::function<void(const std::string&)> showReward;  // Ads.ShowReward
  std::function<void(bool)> initLevel;                  // LevelManager.InitLevel(isBoss)
  std::function<bool()> isFinalLevel;                   // LevelManager.isFinalLevel
  std::function<void()> cancelReload;                   // the HUD reloader
  std::function<void()> damageFaderClose;
  std::function<void()> showRatePopup;
  std::function<void()> startReview;                    // GoogReview.StartReview
  std::function<void()> openSurvey;
  std::function<void(const std::string&, int, const std::string&)> showBanner;  // gunBanner
  std::function<void(float)> bossMeterIntro;            // timed "Intro" on the boss meter, after s
  std::function<void()> autoNext;                       // Core.AutoNext
  std::function<void()> offerOpen;                      // OfferPopup.Open(false)
  std::function<void()> saveQuestionOpen;
  // --- analytics ---
  std::function<void(const std::string&, float)> logCustom;  // GA.LogCustom(name, value)
  std::function<void(const std::string&)> logDesign;         // a design event with no value
  std::function<void(int)> logLevelComplete;
  std::function<void(int)> logLevelFail;
  std::function<void(const std::string&, const std::string&)> logRewarded;  // FBook

  // --- the running level (LevelRunner) ---
  std::function<RunningMan*()> runningMan;
  std::function<RunningMan*()> sittingMan;
  std::function<RunningMan*()> choiceMan0;
  std::function<eng::Object*()> standingMan;
  std::function<eng::Object*()> mainChar0;
  std::function<eng::Object*()> target;
  std::function<int32_t()> deathCounter;
  std::function<int32_t()> deathCounterMax;
  std::function<void(int32_t)> setRescueState;
  std::function<bool()> levelIsBoss;
  std::function<void()> jumpMan;
  std::function<void()> failCatch;
  std::function<void()> endGrabYesReward;
  std::function<void()> endGrabNoReward;
  std::function<void(const std::string&, const std::string&)> makeChoiceRunners;
  std::function<void()> enterGunShop;
  std::function<void()> bossIntro;
  std::function<void(float)> bossFight;  // timed "BossFight" on the level, after s
  std::function<void(bool)> toggleHands;  // Gun.ToggleHands
  std::function<void()> stopVehicle;      // Vehicle.StopMoving on the tractor
  // --- the street scenery (Runner_SceneManager) ---
  std::function<void()> onSides;
  std::function<void(float)> tweenZero;
  std::function<void(float, float)> tweenSpeed;
  std::function<void()> tweenDown;
  std::function<void(float)> setSceneSpeed;
  std::function<void(bool)> toggleSky;
};

Links& links();
// Back to empty (tests).
void resetLinks();

// Calls f when it is set.
template <class F, class... A>
void call(const F& f, A&&... args) {
  if (f) f(std::forward<A>(args)...);
}
template <class R, class... A>
R ask(const std::function<R(A...)>& f, R fallback, A... args) {
  return f ? f(args...) : fallback;
}

inline void setShown(const eng::Ref<eng::Object>& o, bool on) {
  if (o) o->setActive(on);
}
inline void setShown(eng::Object* o, bool on) {
  if (o) o->setActive(on);
}

}  // namespace sr
