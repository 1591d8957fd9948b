/*
 * Copies screen references out of Core into the shared link table and wraps Core's actions, saving
 * and logging in callbacks, so that screens can call them through the table. The references are
 * taken at the moment of the call, so Core's own members have to be set before it.
 * LinkScreensToLevel then adds the level's entries.
 */
#include "game/screens/CoreLinks.h"

#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/screens/Links.h"
#include "game/services/FBook.h"
#include "game/services/GA.h"

namespace sr {

void LinkScreensToCore(Core& core) {
  Links& l = links();
  Core* c = &core;
  l.bombButton = core.bombButton;
  l.cameraMover = core.cameraMover;
  l.home = core.home;
  l.levelComplete = core.levelComplete;
  l.retry = core.retry;
  l.retryReward = core.retryReward;
  l.endSpeech = core.endSpeech;
  l.messageManager = core.messageManager;
  if (core.mainUI) l.grabMeter = core.mainUI->grabMeter;
  // The callbacks hold this Ref and test it on each call, so without a Core they do nothing.
  eng::Ref<Core> ref(c);
  l.beginNextLevel = [ref] {
    if (ref) ref->BeginNextLevel();
  };
  l.enterHome = [ref] {
    if (ref) ref->EnterHome();
  };
  l.autoNext = [ref] {
    if (ref) ref->AutoNext();
  };
  l.updateCoins = [ref] {
    if (ref) ref->UpdateCoins();
  };
  l.save = [] { pd::save(); };
  l.showReward = [ref](const std::string& type) {
    // The ads service is looked up when the callback runs, not when the table is filled.
    if (ref && ref->adsRef) ref->adsRef->ShowReward(type);
  };
  l.logCustom = [](const std::string& name, float value) { GA::LogCustom(name, value); };
  l.logDesign = [](const std::string& name) { GA::LogDesignDirect(name); };
  l.logLevelComplete = [](int id) { GA::LogLevelComplete(id); };
  l.logLevelFail = [](int id) { GA::LogLevelFail(id); };
  l.logRewarded = [](const std::string& type, const std::string& name) { FBook::LogRewardedEvent(type, name); };
  LinkScreensToLevel(core);
}

}  // namespace sr
