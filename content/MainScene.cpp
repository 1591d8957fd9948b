/*
 * Builds the game's start-up object tree in one pass and returns the Core that ties it together.
 * The camera rig comes first, then one canvas whose children stack in creation order, with the
 * street and its HUD built along the way, and last the Core object with its services. Small
 * helpers make the rectangles, images, texts and buttons. The pieces are made before Core and
 * handed to it as plain pointers, while the remaining screen builders take the finished Core and
 * so must run after those assignments. Moving a canvas child therefore changes what covers what.
 */
#include "content/MainScene.h"

#include <string>

#include "content/city/CityContent.h"
#include "content/armoury/ArmouryScreens.h"
#include "content/safehouse/Interludes.h"
#include "content/screens/RescueScreens.h"
#include "content/screens/ServiceScreens.h"
#include "content/survivors/Survivors.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "content/level/Hud.h"
#include "content/level/Street.h"
#include "game/combat/Gun.h"
#include "game/combat/HitFeedback.h"
#include "game/combat/TouchDragger.h"
#include "game/level/LevelManager.h"
#include "game/level/Runner_SceneManager.h"
#include "game/screens/SimpleLevelBar.h"
#include "game/core/AudioSource.h"
#include "game/core/BlackFader.h"
#include "game/core/Core.h"
#include "game/core/MainUI.h"
#include "game/core/Markers.h"
#include "game/core/TimerManager.h"
#include "game/core/Util.h"
#include "game/services/Ads.h"
#include "game/services/MaxMediation.h"
#include "game/services/NotifyQuestion.h"
#include "game/services/ReminderDelivery.h"

namespace sr {

namespace {

// A UI object filling its parent.
eng::Object* FullScreen(eng::World& w, const char* name, eng::Object* parent) {
  eng::Object* o = w.create(name, parent);
  o->add<eng::UiRect>()->stretchToParent();
  return o;
}

// A UI object of a fixed size, placed by its local position in the parent; z stays 0.
eng::Object* Box(eng::World& w, const char* name, eng::Object* parent, eng::vec2 pos, eng::vec2 size) {
  eng::Object* o = w.create(name, parent);
  auto* r = o->add<eng::UiRect>();
  r->sizeDelta = size;
  o->setLocalPosition(eng::vec3(pos, 0));
  return o;
}

// An image takes touches as well as drawing, so callers that want a purely visual one clear
// raycastTarget on the result.
eng::Image* AddImage(eng::Object* o, const char* hex, float alpha, float corner = 0) {
  auto* img = o->add<eng::Image>();
  img->color = Util::GetColor(hex, alpha);
  img->cornerRadius = corner;
  return img;
}

eng::Text* AddText(eng::Object* o, std::string text, float size, const char* hex = "FFFFFF") {
  auto* t = o->add<eng::Text>();
  t->text = std::move(text);
  t->fontSize = size;
  t->color = Util::GetColor(hex);
  t->outline = true;
  return t;
}

// The image on the button's own object is its face, and the label is a child stretched over it, so
// it follows the button's size. The command string is what identifies the button once pressed.
ButtonCore* AddButton(eng::World& w, const char* name, eng::Object* parent, eng::vec2 pos,
                      eng::vec2 size, const char* command, const char* label, const char* hex) {
  eng::Object* o = Box(w, name, parent, pos, size);
  AddImage(o, hex, 1, 36);
  auto* b = o->add<ButtonCore>();
  b->buttonID = command;
  eng::Object* l = FullScreen(w, "Label", o);
  AddText(l, label, 64);
  return b;
}

// The reminder question: a panel with a yes and a no button.
NotifyQuestion* BuildNotifyQuestion(eng::World& w, eng::Object* canvas) {
  eng::Object* root = FullScreen(w, "NotifyQuestion", canvas);
  AddImage(root, "000000", 0.6f);  // dims and blocks the street behind
  auto* q = root->add<NotifyQuestion>();
  eng::Object* panel = Box(w, "Panel", root, {0, 0}, {1000, 900});
  AddImage(panel, "1E2A38", 0.95f, 48);
  eng::Object* title = Box(w, "Title", panel, {0, 260}, {900, 200});
  AddText(title, "Get a reminder when your cash box is full?", 60);
  ButtonCore* yes = AddButton(w, "YesButton", panel, {0, -60}, {620, 180}, "notifyYes", "YES!", "2EB872");
  AddButton(w, "NoButton", panel, {0, -300}, {420, 130}, "notifyNo", "No thanks", "5A6675");
  q->pulser = yes->object();
  // Hidden only after the whole panel is built; Core gets the returned pointer, so the question
  // can still be reached while inactive.
  root->setActive(false);
  return q;
}

}  // namespace

Core* BuildMainScene(eng::World& world, const LaunchOptions&) {
  // The scope lasts until the function returns, so it closes only after Core's references are set
  // and the last screens are built. The options go unread here because bootGame has already
  // applied the screen size and data folder.
  eng::World::BuildScope scope(world);

  // The rig carries the camera; every camera move tweens the rig. The camera looks along the
  // rig's -X, so the rig's z angle is a downward pitch.
  eng::Object* rig = world.create("cameraMover");
  rig->setLocalPosition(Core::kStreetCamPos);
  rig->setLocalEulerAngles(Core::kStreetCamRot);
  eng::Object* camObj = world.create("Main Camera", rig);
  camObj->tag = "MainCamera";
  camObj->setLocalEulerAngles({0.0f, content::kCameraInRigYaw, 0.0f});
  auto* camera = camObj->add<eng::Camera>();
  camera->fieldOfView = content::kCameraFov;
  // Fog is the horizon: the sky beyond the last mountains is the fog's colour.
  camera->backgroundColor = world.system<eng::RenderSettings>().fogColor;
  camObj->add<CameraHandler>();

  // The main canvas: the HUD, then the overlays in draw order (the last is on top).
  eng::Object* canvas = world.create("Canvas");
  canvas->add<eng::Canvas>();
  auto* mainUI = canvas->add<MainUI>();
  eng::Object* hud = FullScreen(world, "HUD", canvas);
  eng::Object* title = Box(world, "TitleTxt", hud, {0, 1050}, {1200, 240});
  auto* titleTxt = AddText(title, "", 64);
  mainUI->titleTxt = titleTxt;

  // The street level: its templates, the scrolling street and the HUD widgets.
  content::RegisterLevelContent();
  // Needs the templates registered just above. The returned struct also carries the managers and
  // camera shake that Core receives further down.
  content::Street street = content::BuildStreet(world);
  content::LevelHud levelHud = content::BuildLevelHud(world, hud);
  mainUI->bullets = levelHud.bullets;
  mainUI->reloader = levelHud.reloader;
  mainUI->levelBar = levelHud.levelBar;
  mainUI->money = levelHud.money;

  NotifyQuestion* notifier = BuildNotifyQuestion(world, canvas);
  content::RegisterSurvivorContent();
  // Built here to lie below the blackness, fader and flash, but Core does not exist yet, so the
  // result is kept and attached later.
  const RescueScreens rescue = BuildRescueScreens(world, canvas, rig);

  eng::Object* blackness = FullScreen(world, "Blackness", canvas);
  blackness->add<Blackness>();
  // Opaque and still a touch target, so while active it hides and blocks what lies below it. It is
  // shown and hidden by activation, unlike the fader, which starts at alpha 0.
  AddImage(blackness, "000000", 1);
  blackness->setActive(false);

  eng::Object* faderObj = FullScreen(world, "BlackFader", canvas);
  auto* fader = faderObj->add<BlackFader>();
  eng::Object* faderImg = FullScreen(world, "Black", faderObj);
  fader->black = AddImage(faderImg, "000000", 0);
  fader->black->raycastTarget = false;
  // The component sits on the parent and the image on a child, so switching off the parent turns
  // off both.
  faderObj->setActive(false);

  // Stays active and is invisible only through alpha 0, so a flash needs just a change of colour.
  eng::Object* flashObj = FullScreen(world, "Flash", canvas);
  auto* flash = AddImage(flashObj, "FFFFFF", 0);
  flash->raycastTarget = false;  // never swallows a touch, even mid-flash

  eng::Object* coreObj = world.create("Core");
  eng::Object* services = world.create("Services", coreObj);
  auto* ads = services->add<Ads>();
  auto* max = services->add<MaxMediation>();
  services->add<ReminderDelivery>();
  auto* timers = world.create("Timers", coreObj)->add<TimerManager>();
  eng::Object* musicObj = world.create("Music", coreObj);
  musicObj->add<AudioControllerMain>();
  auto* music = musicObj->add<AudioSource>();
  // Only the clip name and looping are set; nothing is played here.
  music->clip = "music";
  music->loop = true;

  // Added once its collaborators exist. These are non-owning pointers to objects that live in the
  // world, so a new reference on Core needs its assignment here or in one of the builders below.
  auto* core = coreObj->add<Core>();
  core->adsRef = ads;
  core->Max = max;
  core->mainUI = mainUI;
  core->blackness = blackness;
  core->Flash = flash;
  core->music = music;
  core->cameraMover = rig;
  core->notifier = notifier;
  core->timers = timers;
  core->mainCamera = camera;
  core->levelManager = street.levelManager;
  core->sceneManager = street.sceneManager;
  core->touchDragger = levelHud.touchDragger;
  core->bombButton = levelHud.bombButton;
  core->damageFader = levelHud.damageFader;
  core->camShake = street.camShake;
  AttachRescueScreens(*core, rescue);
  // These builders receive Core itself, so they follow the assignments above. Whatever they add
  // directly to the canvas comes after the flash and so draws over it.
  BuildServiceScreens(world, *core, canvas);
  content::BuildCity(world, canvas, *core);
  BuildArmouryScreens(world, *core);
  content::BuildInterludes(world, canvas, *core);
  return core;
}

}  // namespace sr
