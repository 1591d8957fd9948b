#include "content/MainScene.h"

#include "engine/render/Camera.h"
#include "game/core/AudioSource.h"
#include "game/core/Core.h"
#include "game/core/TimerManager.h"
#include "game/services/Ads.h"
#include "game/services/MaxMediation.h"
#include "game/services/NotifyQuestion.h"

namespace sr {

Core* BuildMainScene(eng::World& world, const LaunchOptions&) {
  eng::World::BuildScope scope(world);

  // The rig carries the camera; every camera move tweens the rig. The camera looks along the
  // rig's -X, so the rig's z angle is a downward pitch.
  eng::Object* rig = world.create("cameraMover");
  rig->setLocalPosition(Core::kStreetCamPos);
  rig->setLocalEulerAngles(Core::kStreetCamRot);
  eng::Object* camObj = world.create("Main Camera", rig);
  camObj->tag = "MainCamera";
  camObj->setLocalEulerAngles({0.0f, -90.0f, 0.0f});
  auto* camera = camObj->add<eng::Camera>();

  // Popups start hidden.
  eng::Object* canvas = world.create("Canvas");
  eng::Object* blackness = world.create("Blackness", canvas);
  blackness->setActive(false);
  eng::Object* notifyObj = world.create("NotifyQuestion", canvas);
  auto* notifier = notifyObj->add<NotifyQuestion>();
  eng::Object* notifyBtn = world.create("YesButton", notifyObj);
  notifyBtn->add<ButtonCore>()->buttonID = "notifyYes";
  notifier->pulser = notifyBtn;
  world.create("NoButton", notifyObj)->add<ButtonCore>()->buttonID = "notifyNo";
  notifyObj->setActive(false);

  eng::Object* coreObj = world.create("Core");
  eng::Object* services = world.create("Services", coreObj);
  auto* ads = services->add<Ads>();
  auto* max = services->add<MaxMediation>();
  auto* timers = world.create("Timers", coreObj)->add<TimerManager>();
  auto* music = world.create("Music", coreObj)->add<AudioSource>();
  music->clip = "music";
  music->loop = true;

  auto* core = coreObj->add<Core>();
  core->adsRef = ads;
  core->Max = max;
  core->blackness = blackness;
  core->music = music;
  core->cameraMover = rig;
  core->notifier = notifier;
  core->timers = timers;
  core->mainCamera = camera;
  return core;
}

}  // namespace sr
