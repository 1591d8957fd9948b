#include "content/level/Hud.h"

#include <string>

#include "content/common/Build.h"
#include "content/level/Street.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/core/Layers.h"
#include "game/combat/Gun.h"
#include "game/combat/HitFeedback.h"
#include "game/combat/TouchDragger.h"
#include "game/core/ButtonCore.h"
#include "game/level/LevelManager.h"
#include "game/level/Runner_SceneManager.h"
#include "game/screens/SimpleLevelBar.h"

namespace sr::content {

namespace {

eng::Object* Rect(eng::World& w, const char* name, eng::Object* parent, eng::vec2 pos, eng::vec2 size,
                  eng::vec2 anchor = {0.5f, 0.5f}) {
  eng::Object* o = w.create(name, parent);
  auto* r = o->add<eng::UiRect>();
  r->anchorMin = r->anchorMax = anchor;
  r->sizeDelta = size;
  o->setLocalPosition({pos.x, pos.y, 0});
  return o;
}

eng::Object* Stretch(eng::World& w, const char* name, eng::Object* parent) {
  eng::Object* o = w.create(name, parent);
  o->add<eng::UiRect>()->stretchToParent();
  return o;
}

eng::Image* Img(eng::Object* o, uint32_t hex, float alpha = 1, const char* sprite = "", float corner = 0) {
  auto* i = o->add<eng::Image>();
  i->color = eng::rgb(hex, alpha);
  i->sprite = sprite;
  i->cornerRadius = corner;
  i->raycastTarget = false;
  return i;
}

eng::Text* Txt(eng::Object* o, const std::string& s, float size, uint32_t hex = 0xFFFFFF) {
  auto* t = o->add<eng::Text>();
  t->text = s;
  t->fontSize = size;
  t->color = eng::rgb(hex);
  t->outline = true;
  return t;
}

// One magazine icon: a style per child, each with an empty and a loaded look.
eng::Object* BulletIcon(eng::World& w, eng::Object* parent) {
  eng::Object* icon = Rect(w, "bulletIcon", parent, {0, 0}, {0.03f, 0.011f});
  auto* b = icon->add<BulletMeterBullet>();
  const eng::vec2 sizes[2] = {{0.03f, 0.011f}, {0.018f, 0.007f}};
  for (int s = 0; s < 2; ++s) {
    eng::Object* style = Rect(w, s == 0 ? "round" : "small", icon, {0, 0}, sizes[s]);
    Img(Rect(w, "empty", style, {0, 0}, sizes[s]), 0x3A3448, 0.9f, "bullet", 0.003f);
    Img(Rect(w, "loaded", style, {0, 0}, sizes[s]), 0xF2C14A, 1.0f, "bullet", 0.003f);
    b->bullets.emplace_back(style);
  }
  return icon;
}

}  // namespace

LevelHud BuildLevelHud(eng::World& w, eng::Object* hud) {
  LevelHud h;

  // Danger edges and warning, behind everything else.
  eng::Object* fader = Stretch(w, "DamageFader", hud);
  h.damageFader = fader->add<DamageFader>();
  h.damageFader->edgeTint = "E8243A";  // the edge images are plain rects: the tint is their red
  eng::Object* left = w.create("damageLeft", fader);
  {
    auto* r = left->add<eng::UiRect>();
    r->anchorMin = {0, 0};
    r->anchorMax = {0, 1};
    r->pivot = {0, 0.5f};
    r->sizeDelta = {150, 0};
    r->setAnchoredPosition({0, 0});  // flush with its edge
  }
  h.damageFader->damageLeft = Img(left, 0xFFFFFF, 0);
  eng::Object* right = w.create("damageRight", fader);
  {
    auto* r = right->add<eng::UiRect>();
    r->anchorMin = {1, 0};
    r->anchorMax = {1, 1};
    r->pivot = {1, 0.5f};
    r->sizeDelta = {150, 0};
    r->setAnchoredPosition({0, 0});  // flush with its edge
  }
  h.damageFader->damageRight = Img(right, 0xFFFFFF, 0);
  eng::Object* danger = Rect(w, "dangerTxt", fader, {0, 700}, {900, 160});
  h.damageFader->dangerTxt = Txt(danger, "DANGER!", 110, 0xFF0000);
  danger->setActive(false);
  fader->setActive(false);

  // The touch area and the reticle at the canvas centre.
  eng::Object* touch = Stretch(w, "TouchArea", hud);
  auto* catcher = touch->add<eng::Image>();
  catcher->color = eng::vec4(1, 1, 1, 0);  // invisible, still catches touches
  h.touchDragger = touch->add<TouchDragger>();
  eng::Object* reticle = Rect(w, "Reticle", touch, {TouchDragger::kHome.x, TouchDragger::kHome.y}, {1, 1});
  eng::Object* graphic = Rect(w, "ReticleGraphic", reticle, {0, 0}, {1.3f, 1.3f});
  graphic->setLocalScale(eng::vec3(100));
  // Four ticks round a dot, with a dark edge so it reads on the bright sky and the dark road.
  const eng::vec2 ticks[4] = {{0, 0.42f}, {0, -0.42f}, {0.42f, 0}, {-0.42f, 0}};
  for (int i = 0; i < 4; ++i) {
    const eng::vec2 size = i < 2 ? eng::vec2(0.11f, 0.34f) : eng::vec2(0.34f, 0.11f);
    Img(Rect(w, "tickEdge", graphic, ticks[i], size + eng::vec2(0.06f)), 0x16131C, 0.6f, "", 0.04f);
    Img(Rect(w, "tick", graphic, ticks[i], size), 0xFFFFFF, 0.95f, "", 0.03f);
  }
  Img(Rect(w, "dotEdge", graphic, {0, 0}, {0.2f, 0.2f}), 0x16131C, 0.6f, "", 0.1f);
  Img(Rect(w, "dot", graphic, {0, 0}, {0.13f, 0.13f}), 0xFF4A4A, 1, "", 0.065f);
  h.touchDragger->dragRef = reticle;
  h.touchDragger->targetGraphic = graphic;
  eng::Object* spam = Rect(w, "TextSpam", touch, {0, 0}, {400, 120});
  auto* spamC = spam->add<UITextSpam>();
  spamC->txt = Txt(spam, "10", 60, 0xFFF2D0);
  spam->setActive(false);
  h.touchDragger->textSpamRef = spamC;

  // The level bar across the top.
  eng::Object* bar = Rect(w, "LevelBar", hud, {90, 1210}, {600, 44});
  Img(bar, 0x1E1828, 0.75f, "", 22);
  h.levelBar = bar->add<SimpleLevelBar>();
  eng::Image* barFill = Img(Rect(w, "fill", bar, {0, 0}, {580, 30}), 0x9BE05A, 1, "", 15);
  barFill->fillMethod = eng::FillMethod::Horizontal;
  barFill->fillAmount = 0;
  h.levelBar->fill = barFill;
  // A zombie's head at the end of the bar: what it counts.
  eng::Object* head = Rect(w, "zombieHead", bar, {325, 0}, {76, 76});
  Img(head, 0x8CD05A, 1, "", 30);
  Img(Rect(w, "eyeL", head, {-16, 6}, {16, 12}), 0xFFE066, 1, "", 4);
  Img(Rect(w, "eyeR", head, {16, 6}, {16, 12}), 0xFFE066, 1, "", 4);
  Img(Rect(w, "mouth", head, {0, -18}, {34, 8}), 0x3A2A2A, 1, "", 3);

  // Money, top left.
  eng::Object* money = Rect(w, "Money", hud, {-440, 1210}, {260, 90});
  h.money = money->add<MoneyUI>();
  eng::Object* moneyBox = Rect(w, "container", money, {0, 0}, {260, 90});
  Img(moneyBox, 0x1E1828, 0.7f, "", 40);
  h.money->moneyContainer = moneyBox;
  h.money->moneyTxt = Txt(Rect(w, "moneyTxt", moneyBox, {0, 0}, {240, 80}), "$0", 56, 0xFFD45A);

  // The magazine, on the right.
  eng::Object* meter = Rect(w, "BulletMeter", hud, {560, -1000}, {0.1f, 0.5f});
  meter->setLocalScale(eng::vec3(1200));
  h.bullets = meter->add<BulletMeter>();
  eng::Object* icon = BulletIcon(w, meter);
  icon->setLocalPosition({0, 0, 0});
  icon->setActive(false);
  h.bullets->bulletRef = icon;
  eng::Object* laser = Rect(w, "laserMeter", meter, {0, 0.2f}, {0.03f, 0.4f});
  Img(laser, 0x1E1828, 0.8f, "", 0.01f);
  eng::Image* laserFill = Img(Rect(w, "fill", laser, {0, 0}, {0.022f, 0.39f}), 0x7AF0FF, 1, "", 0.01f);
  laserFill->fillMethod = eng::FillMethod::Vertical;
  h.bullets->laserMeter = laser;
  h.bullets->laserMeterFill = laserFill;
  laser->setActive(false);

  // The reload bar, under the street.
  eng::Object* rel = Rect(w, "Reloader", hud, {0, -760}, {640, 70});
  h.reloader = rel->add<Reloader>();
  h.reloader->reloadSpd = 0.02f;
  h.reloader->bkgd = Img(rel, 0x1E1828, 0.85f, "", 35);
  eng::Image* relFill = Img(Rect(w, "fill", rel, {0, 0}, {610, 46}), 0xF2C14A, 1, "", 23);
  relFill->fillMethod = eng::FillMethod::Horizontal;
  relFill->fillAmount = 0;
  h.reloader->fill = relFill;
  h.reloader->reloadingTxt = Txt(Rect(w, "reloadingTxt", rel, {0, 80}, {600, 80}), "RELOADING", 54);
  eng::Object* tap = Stretch(w, "tapReload", rel);
  tap->add<eng::Image>()->color = eng::vec4(1, 1, 1, 0);
  tap->add<ButtonCore>()->buttonID = "tapReload";
  rel->setActive(false);

  // The grenade button, bottom right, shown when the grenade is charged.
  eng::Object* bomb = Rect(w, "BombButton", hud, {430, -1150}, {230, 230});
  Img(bomb, 0xD0503A, 1, "", 115);
  // A grenade drawn from round shapes: body, band, lever and pin ring.
  eng::Object* grenadeIcon = Rect(w, "icon", bomb, {0, -10}, {120, 130});
  Img(grenadeIcon, 0x4E6A3A, 1, "", 58);
  Img(Rect(w, "band", grenadeIcon, {0, 0}, {124, 16}), 0x3E5630, 1, "", 6);
  Img(Rect(w, "cap", grenadeIcon, {0, 72}, {44, 30}), 0x8A8A96, 1, "", 8);
  Img(Rect(w, "lever", grenadeIcon, {30, 78}, {50, 14}), 0x8A8A96, 1, "", 6);
  Txt(Rect(w, "label", bomb, {0, -150}, {300, 70}), "THROW!", 50, 0xFFE8C8);
  bomb->get<eng::Image>()->raycastTarget = true;
  bomb->add<ButtonCore>()->buttonID = "throwBomb";
  bomb->setActive(false);
  h.bombButton = bomb;
  return h;
}

Street BuildStreet(eng::World& w) {
  Street s;
  // Bullets, body fragments and debris share the layer the aim ray ignores; among themselves
  // they do not collide.
  w.system<eng::Physics>().ignoreLayerCollision(Layers::kIgnoreRay, Layers::kIgnoreRay);
  s.levelManager = w.create("LevelManager")->add<LevelManager>();
  eng::Object* scenery = w.create("Runner_SceneManager");
  scenery->setLocalPosition({0, kSceneryY, kSceneryZ});
  scenery->setLocalEulerAngles({0, kSceneryYaw, 0});
  s.sceneManager = scenery->add<Runner_SceneManager>();
  s.sceneManager->chunks = StreetChunkNames();
  BuildMountains(w, scenery);
  BuildGround(w, w.create("Street"));
  s.camShake = w.create("CamShake")->add<CamShakeSimple>();
  // The dusk sun, low behind the vehicle's left: the faces the player sees are lit, and
  // shadows fall away down the street.
  eng::Object* sun = w.create("Sun");
  auto* light = sun->add<eng::Light>();
  light->color = eng::vec3(1.0f, 0.851f, 0.659f);  // FFD9A8
  light->intensity = 0.8f;
  light->shadowStrength = 0.65f;
  sun->setEulerAngles({38.0f, -32.0f, 0.0f});
  return s;
}

}  // namespace sr::content
