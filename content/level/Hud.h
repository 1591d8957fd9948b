#pragma once
// The street level's HUD widgets and the street itself, as parts of the main scene.
namespace eng {
class Image;
class Object;
class World;
}  // namespace eng

namespace sr {
class BulletMeter;
class CamShakeSimple;
class DamageFader;
class LevelManager;
class MoneyUI;
class Reloader;
class Runner_SceneManager;
class SimpleLevelBar;
class TouchDragger;
}  // namespace sr

namespace sr::content {

struct LevelHud {
  TouchDragger* touchDragger = nullptr;
  BulletMeter* bullets = nullptr;
  Reloader* reloader = nullptr;
  SimpleLevelBar* levelBar = nullptr;
  MoneyUI* money = nullptr;
  eng::Object* bombButton = nullptr;
  DamageFader* damageFader = nullptr;
};

// Builds the widgets under hud, a full-screen object of the pixel-overlay canvas (1280 units
// wide, origin at the centre), back to front: the danger edges, the touch area with the
// reticle, then the bars, the money, the reloader and the grenade button.
LevelHud BuildLevelHud(eng::World& w, eng::Object* hud);

struct Street {
  LevelManager* levelManager = nullptr;
  Runner_SceneManager* sceneManager = nullptr;
  CamShakeSimple* camShake = nullptr;
};

// The level manager, the scrolling street with its mountains, and the camera shake.
Street BuildStreet(eng::World& w);

}  // namespace sr::content
