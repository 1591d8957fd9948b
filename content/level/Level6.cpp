// The street level template "Level6": the vehicle with the player on it, the gun and hands, the
// aim marker, the grenade, the zombie holder, the trigger volumes and the level's own panel
// (grenade charge, speech bubble, centre text). Street frame: the root is turned 90 degrees so
// its local x runs towards the player and its local z across the street.
#include <cmath>
#include <string>

#include "content/common/Build.h"
#include "content/common/EffectGroup.h"
#include "content/guns/Guns.h"
#include "content/level/Street.h"
#include "content/zombies/Effects.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/core/Layers.h"
#include "game/armoury/GunContainer.h"
#include "game/armoury/Vehicle.h"
#include "game/combat/Grenade.h"
#include "game/combat/Gun.h"
#include "game/core/AudioSource.h"
#include "game/core/Core.h"
#include "game/core/Markers.h"
#include "game/enemies/Zombie.h"
#include "game/level/LevelRunner.h"

namespace sr::content {

namespace {

constexpr int kIgnoreRay = Layers::kIgnoreRay;

eng::MeshPtr MarkerMesh() {
  eng::MeshBuilder b("AimMarker");
  // Four ticks round a dot, in the plane facing the player (+x).
  for (int i = 0; i < 4; ++i) {
    const float a = static_cast<float>(i) * 1.5707963f;
    b.color(eng::vec4(1)).at({0, 0.3f * std::cos(a), 0.3f * std::sin(a)}, {static_cast<float>(i) * 90.0f, 0, 0})
        .box({0.06f, 0.2f, 0.05f});
  }
  b.color(eng::vec4(1)).at({0, 0, 0}).sphere(0.06f, 6, 4);
  return b.build();
}

eng::Object* Box(eng::World& w, const char* name, eng::Object* parent, const eng::vec3& pos, const eng::vec3& size,
                 bool trigger) {
  eng::Object* o = Node(w, name, parent, pos);
  o->layer = kIgnoreRay;
  auto* c = o->add<eng::BoxCollider>();
  c->size = size;
  c->isTrigger = trigger;
  return o;
}

eng::Image* PanelImage(eng::World& w, const char* name, eng::Object* parent, const eng::vec2& pos,
                       const eng::vec2& size, const eng::vec4& color, const char* sprite = "") {
  eng::Object* o = Node(w, name, parent, {pos.x, pos.y, 0});
  auto* r = o->add<eng::UiRect>();
  r->sizeDelta = size;
  auto* img = o->add<eng::Image>();
  img->color = color;
  img->sprite = sprite;
  img->raycastTarget = false;
  return img;
}

eng::Text* PanelText(eng::World& w, const char* name, eng::Object* parent, const eng::vec2& pos,
                     const eng::vec2& size, float fontSize, const std::string& text, uint32_t color) {
  eng::Object* o = Node(w, name, parent, {pos.x, pos.y, 0});
  o->add<eng::UiRect>()->sizeDelta = size;
  auto* t = o->add<eng::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = eng::rgb(color);
  t->outline = true;
  return t;
}

eng::MeshPtr GrenadeMesh() {
  eng::MeshBuilder b("Grenade");
  b.color(0x4E6A3A).at({0, 0, 0}).sphere(1.0f, 10, 8);
  for (int i = 0; i < 4; ++i)
    b.color(0x3E5630).at({0, -0.6f + 0.4f * static_cast<float>(i), 0}).cylinder(1.02f, 0.08f, 10);
  b.color(pal::kMetal).at({0, 1.05f, 0}).cylinder(0.35f, 0.4f, 8);
  b.color(pal::kMetal).at({0.45f, 1.0f, 0}, {0, 0, -25}).box({0.6f, 0.12f, 0.2f});
  b.color(0xE0C050).at({-0.3f, 1.3f, 0}, {90, 0, 0}).cylinder(0.2f, 0.05f, 8);
  return b.build();
}

eng::MeshPtr BulletMesh() {
  eng::MeshBuilder b("Bullet");
  b.color(eng::vec4(1)).at({0, 0, 0}, {90, 0, 0}).capsule(0.03f, 0.35f, 6, 1);
  return b.build();
}

eng::MeshPtr SightLineMesh() {
  eng::MeshBuilder b("SightLine");
  b.color(eng::vec4(1)).at({0, 0, 6.0f}, {90, 0, 0}).cylinder(0.008f, 12.0f, 4);
  return b.build();
}

eng::MeshPtr PlayerMesh() {
  eng::MeshBuilder b("Player");
  b.color(0x3E5A7A).at({0, 1.15f, 0}).bevelBox({0.55f, 0.7f, 0.32f}, 0.08f);
  b.color(0x2E3448).at({0, 0.45f, 0}).bevelBox({0.48f, 0.8f, 0.3f}, 0.06f);
  b.color(pal::kSkin).at({0, 1.72f, 0}).bevelBox({0.32f, 0.36f, 0.32f}, 0.07f);
  b.color(0xC84A3A).at({0, 1.93f, 0}).bevelBox({0.36f, 0.12f, 0.36f}, 0.04f);
  b.color(0xC84A3A).at({0, 1.88f, 0.18f}).box({0.3f, 0.04f, 0.14f});
  for (float s : {-1.0f, 1.0f}) b.color(0x3E5A7A).at({s * 0.36f, 1.15f, 0.1f}, {-60, 0, 0}).capsule(0.08f, 0.6f, 6, 1);
  return b.build();
}

eng::MeshPtr HandMesh() {
  eng::MeshBuilder b("RescueHand");
  b.color(0x3E5A7A).at({0, 0, -0.45f}, {90, 0, 0}).frustum(0.12f, 0.14f, 0.8f, 8);
  b.color(pal::kSkin).at({0, 0, 0.05f}).bevelBox({0.18f, 0.08f, 0.2f}, 0.03f);
  for (int i = 0; i < 4; ++i)
    b.color(pal::kSkin).at({-0.06f + 0.04f * static_cast<float>(i), 0, 0.2f}).bevelBox({0.035f, 0.05f, 0.12f}, 0.01f);
  return b.build();
}

// The vehicle going up: a fireball, black smoke, flying sparks and the sound, all started with
// the level's explodeCar particles.
void AddCarExplosion(eng::World& w, eng::Object* boom) {
  auto* sound = boom->add<AudioSource>();
  sound->clip = "car_explode";
  auto* group = boom->add<EffectGroup>();
  auto add = [&](const char* name, eng::ParticlePreset preset, uint32_t tint, float scale) {
    eng::Object* o = Node(w, name, boom, {0, 0, 0}, {0, 0, 0}, eng::vec3(scale));
    auto* ps = o->add<eng::ParticleSystem>(eng::ParticleSystem(preset, eng::rgb(tint)));
    ps->playOnAwake = false;
    group->members.emplace_back(ps);
    return ps;
  };
  eng::ParticleSystem* fire = add("fireball", eng::ParticlePreset::Burst, 0xFF9A3A, 1.6f);
  fire->palette = {eng::rgb(0xFFE07A), eng::rgb(0xFF8A3A), eng::rgb(0xD04A3A)};
  fire->bursts = {{0, 90}, {0.1f, 40}};
  fire->size = {0.3f, 0.6f};
  fire->lifetime = {0.6f, 1.2f};
  fire->speed = {1.5f, 4.0f};
  fire->endSize = 1.6f;
  fire->acceleration = {0, 3, 0};
  fire->look = eng::ParticleLook::Round;
  fire->additive = true;
  eng::ParticleSystem* smoke = add("smoke", eng::ParticlePreset::Smoke, 0x2A2430, 1.2f);
  smoke->looping = false;
  smoke->duration = 2.0f;
  smoke->rate = 30;
  eng::ParticleSystem* sparks = add("sparks", eng::ParticlePreset::Sparks, 0xFFD07A, 2.0f);
  sparks->bursts = {{0, 40}, {0.15f, 25}};
  sparks->coneAngle = 70;
}

eng::Object* BuildLevel6(eng::World& w) {
  eng::Object* root = Node(w, "Level6", nullptr, {0, 0, 0}, {0, 90, 0});
  root->add<Level>();
  auto* lr = root->add<LevelRunner>();

  lr->zombieHolder = Node(w, "zombieHolder", root);
  lr->zombieColors = {Tinted("zombieGreen", 0xD8F4C4), Tinted("zombieSage", 0xC8DCC0),
                      Tinted("zombieBlue", 0xC4DCEC), Tinted("zombieOlive", 0xE4ECB4)};
  lr->bloodMaterial = Tinted("blood", pal::kBlood);
  lr->incomingStrings = {"HERE THEY COME!", "WATCH THE WINDOWS!", "HOLD THE LINE!", "THEY'RE EVERYWHERE!"};

  // The vehicle, with the player standing on its bed.
  // It faces away from the zombies (street +x); the player stands on its bed, facing back.
  eng::Object* truck = Node(w, "tractor", root, Vehicle::kRestPosition, {0, 90, 0});
  lr->tractor = truck->add<Vehicle>();
  lr->mainChar0 = MeshNode(w, "mainChar0", root, Cached([] { return PlayerMesh(); }), SharedVertexLit(),
                           {1.6f, -4.4f, 0.3f}, {0, -90, 0});
  eng::Object* boom = Node(w, "explodeCar", root, {3.2f, -4.5f, -0.3f}, {0, 0, 0}, eng::vec3(3));
  auto* boomFx = boom->add<eng::ParticleSystem>(eng::ParticleSystem(eng::ParticlePreset::Fireworks, eng::rgb(0xFF9A3A)));
  boomFx->playOnAwake = false;
  lr->explodeCar = boomFx;
  AddCarExplosion(w, boom);

  // The aim marker on its plane at x -7.9.
  // Faint: the reticle is what the player watches; this is what the gun turns to.
  eng::Object* target = MeshNode(w, "target", root, Cached([] { return MarkerMesh(); }),
                                 Unlit("aimMarker", 0xFF5A4A, 0.35f), {-7.9f, 1.87f, -0.1f}, {0, 0, 0});
  lr->target = target;

  // The gun in the player's hands: pivot -> holder -> gun, with the thirteen models, the hands,
  // the sight line and the bullet.
  // Held up at the shoulder and well out in front, so that from the camera above and behind
  // the gun shows over the player's head, clear of the grenade button.
  eng::Object* rotator = Node(w, "gunRotator", lr->mainChar0.get(), {-0.08f, 1.8f, 0.7f});
  lr->gunRotator = rotator;
  eng::Object* holder = Node(w, "gunHolder", rotator);
  eng::Object* gunObj = Node(w, "gun", holder, {0, 0, 0}, {0, 0, 0}, eng::vec3(2.0f));
  gunObj->layer = Layers::kGun;
  auto* gun = gunObj->add<Gun>();
  lr->gun = gun;
  eng::Object* container = BuildGunModels(w, gunObj);
  gun->gunContainer = container->add<GunContainer>();
  Hands hands = BuildHands(w, gunObj);
  gun->handLeft = hands.handLeft;
  gun->handRight = hands.handRight;
  gun->leftSleeve = hands.leftSleeve;
  gun->rightSleeve = hands.rightSleeve;

  eng::Object* looker = Node(w, "lineLooker", gunObj, {0, 0.03f, 0.2f});
  gun->lineLooker = looker;
  auto sight = Unlit("sightLine", 0xFF4A4A, 0.45f);
  sight->blend = eng::BlendMode::Additive;
  gun->gunLine = MeshNode(w, "gunLine", looker, Cached([] { return SightLineMesh(); }), sight);
  gun->gunTarget = MeshNode(w, "gunTarget", gunObj, Cached([] { return MarkerMesh(); }),
                            Unlit("gunTarget", 0x7AF07A, 0.9f), {0, 0.1f, 0.35f}, {0, 0, 0}, eng::vec3(0.15f));
  gun->blockSymbol = MeshNode(w, "blockSymbol", gunObj,
                              Cached([] {
                                eng::MeshBuilder b("Block");
                                b.color(eng::vec4(1)).at({0, 0, 0}, {90, 0, 0}).cylinder(0.08f, 0.01f, 12);
                                b.color(eng::rgb(0xFFFFFF)).at({0, 0, 0.006f}, {0, 0, 45}).box({0.12f, 0.025f, 0.005f});
                                return b.build();
                              }),
                              Unlit("block", 0xE83A3A), {0, 0.12f, 0.3f});
  gun->blockSymbol->setActive(false);

  eng::Object* bullet = MeshNode(w, "bulletRef", gunObj, Cached([] { return BulletMesh(); }),
                                 Unlit("bullet", 0xFFE27A), {0, 0.025f, 0.2f}, {0, 0, 0}, eng::vec3(0.5f));
  bullet->layer = kIgnoreRay;
  gun->bulletRef = bullet->add<Bullet>();
  auto* brb = bullet->add<eng::Rigidbody>();
  brb->useGravity = false;
  // 8000 over a step: 320 units a second. A shot lives 0.1 s, so it carries 30 units: past the
  // zombie car's trailer at its stop (13 units off), and still a streak of light, not a hitscan.
  brb->mass = 0.5f;
  auto* bcol = bullet->add<eng::BoxCollider>();
  bcol->size = {0.08f, 0.08f, 0.4f};
  bullet->setActive(false);

  // The hand that reaches out for the survivor.
  lr->hand = MeshNode(w, "hand", root, Cached([] { return HandMesh(); }), SharedVertexLit(), {3.26f, -0.99f, 1.07f});
  lr->hand->setActive(false);

  // Placement references for survivors.
  lr->runningManRef = Node(w, "runningManRef", root, {-1.8f, -5.5f, -2.06f}, {0, -90, 0});
  lr->sittingManRef = Node(w, "sittingManRef", root, {2.4f, -4.4f, 0.8f}, {0, -90, 0}, eng::vec3(2.5f));
  lr->standingMan = Node(w, "standingMan", root, {2.6f, -4.4f, -0.6f});

  // The grenade: the blast point down the street, the bomb near the vehicle.
  eng::Object* gren = Node(w, "grenadeExplode", root, {-12.0f, content::kGroundY, 0.0f});
  auto* grenade = gren->add<Grenade>();
  lr->grenadeExplode = grenade;
  BlastRefs blast = BuildBlastParts(w, gren, 2.0f);
  grenade->pieces = blast.pieces;
  grenade->particles = blast.particles;
  grenade->groundMarker = blast.groundMarker;
  eng::Object* sparkles = Node(w, "sparkles", gren, {13.6f, 1.9f, 1.5f});
  auto* sp = sparkles->add<eng::ParticleSystem>(eng::ParticleSystem(eng::ParticlePreset::Sparks, eng::rgb(0xFFE07A)));
  sp->looping = true;
  sp->rate = 25;
  sp->playOnAwake = false;
  grenade->sparkles = sp;
  eng::Object* bomb = MeshNode(w, "bomb", gren, Cached([] { return GrenadeMesh(); }), SharedVertexLit(),
                               {13.6f, 1.5f, 1.5f}, {0, 0, 0}, eng::vec3(0.1f));
  bomb->layer = kIgnoreRay;
  auto* bombBody = bomb->add<eng::Rigidbody>();
  bombBody->isKinematic = true;
  bomb->add<eng::SphereCollider>()->radius = 1.0f;
  grenade->bomb = bomb;

  // Trigger volumes: the gun's line of fire across the right lane, and the walls.
  Box(w, "gunLine", root, {-0.5f, -4.5f, 1.1f}, {8.0f, 3.0f, 1.2f}, true)->add<GunLine>();
  // Just past the line where zombies stand, so standing there they do not overlap it.
  Box(w, "zombieWall", root, {-4.9f, -4.5f, 0.0f}, {0.2f, 3.0f, 12.0f}, true)->add<ZombieWall>();
  Box(w, "zombieWallKill", root, {7.5f, -4.5f, 0.0f}, {0.5f, 3.0f, 14.0f}, true)->add<ZombieWallKill>();

  // The level's own panel: grenade charge, the player's speech bubble, the centre text. It
  // stands in the level where the street camera sees it fill the view, so it leaves the
  // picture with the level when the camera moves on (level complete, home).
  eng::Object* panel = Node(w, "levelPanel", root);
  auto* canvas = panel->add<eng::Canvas>();
  canvas->mode = eng::CanvasMode::Panel;
  canvas->sortOrder = 5;
  {
    const eng::quat cam = eng::eulerToQuat(Core::kStreetCamRot) * eng::eulerToQuat({0.0f, kCameraInRigYaw, 0.0f});
    const float d = canvas->planeDistance;
    panel->setPosition(Core::kStreetCamPos + cam * eng::vec3(0, 0, d));
    panel->setRotation(cam);
    panel->setLocalScale(eng::vec3(2.0f * d * std::tan(kCameraFov * eng::kDegToRad * 0.5f)));
  }
  eng::Object* charge = Node(w, "grenadeCharge", panel, {0.16f, -0.38f, 0});
  charge->add<eng::UiRect>()->sizeDelta = {0.1f, 0.1f};
  eng::Image* bkgd = PanelImage(w, "bombBkgd", charge, {0, 0}, {0.1f, 0.1f}, eng::rgb(0x2A2230, 0.8f));
  bkgd->cornerRadius = 0.05f;
  grenade->bombBkgd = bkgd->object();
  eng::Image* icon = PanelImage(w, "bombIcon", charge, {0, -0.004f}, {0.05f, 0.056f}, eng::rgb(0x8FB86A));
  icon->cornerRadius = 0.024f;
  PanelImage(w, "bombCap", charge, {0, 0.028f}, {0.02f, 0.014f}, eng::rgb(0xB8B8C0))->cornerRadius = 0.004f;
  eng::Image* fill = PanelImage(w, "bombFill", charge, {0, 0}, {0.1f, 0.1f}, eng::rgb(0x16131C, 0.7f));
  fill->cornerRadius = 0.05f;
  fill->fillMethod = eng::FillMethod::Radial;
  fill->fillOrigin = static_cast<int>(eng::RadialOrigin::Top);
  grenade->bombFill = fill;
  grenade->bombTxt = PanelText(w, "bombTxt", charge, {0, -0.065f}, {0.2f, 0.03f}, 0.022f, "GRENADE", 0xFFE8C8)->object();
  // The pointer of the grenade tutorial: a bright disc over the charge.
  eng::Image* tut = PanelImage(w, "bombTutorial", panel, {0.16f, -0.3f}, {0.05f, 0.05f}, eng::rgb(0xFFE07A));
  tut->cornerRadius = 0.025f;
  tut->object()->setActive(false);
  grenade->bombTutorial = tut;

  // Over the player's head at the bottom of the picture; popped to 0.383 when it speaks.
  eng::Object* bubble = Node(w, "mainCharSpeech", panel, {0.08f, -0.2f, 0}, {0, 0, 0}, eng::vec3(0));
  bubble->add<eng::UiRect>()->sizeDelta = {0.62f, 0.17f};
  auto* bimg = bubble->add<eng::Image>();
  bimg->cornerRadius = 0.06f;
  bimg->raycastTarget = false;
  lr->mainCharSpeech = bubble;
  lr->mainCharSpeechTxt = PanelText(w, "mainCharSpeechTxt", bubble, {0, 0}, {0.58f, 0.14f}, 0.075f, "", 0x2A2230);
  bubble->setActive(false);

  eng::Text* centre = PanelText(w, "textCenter", panel, {0, 0.05f}, {4.0f, 0.6f}, 0.5f, "STREET CLEAR!", 0xFFE07A);
  centre->object()->setLocalScale(0.1f);
  centre->object()->setActive(false);
  lr->textCenter = centre->object();
  return root;
}

}  // namespace

void RegisterLevelTemplate() { eng::registerTemplate("Level6", BuildLevel6); }

}  // namespace sr::content
