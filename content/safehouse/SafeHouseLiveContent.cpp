// The live safe house: a lived-in basement room (bunks, crates, a stove, strings of lights)
// whose floor is the residents' walking area, and the screen over it with the cash box, the
// job bar and the four upgrade buttons.
#include <string>

#include "content/armoury/ArmouryScreens.h"
#include "content/armoury/PanelKit.h"
#include "engine/render/ParticleSystem.h"
#include "game/safehouse/SafeHouseLive.h"
#include "game/safehouse/SafeHouseLiveUI.h"
#include "game/safehouse/UpgradeIdleBtn.h"

namespace sr::content {

using eng::Object;
using eng::vec2;
using eng::vec3;
using eng::World;
using namespace kit;

namespace {

// The residents' space: their walking area x [-24.25, -16.6], z [-9.22, -2.72] at y 5 lands on
// the room's floor in front of the camera. It is turned so that the salary labels, whose angles
// are given in this space, face the camera.
constexpr vec3 kPeoplePos{2.548f, -7.1f, 3.527f};
constexpr vec3 kPeopleRot{0, -32, 0};
constexpr float kPeopleScale = 0.3f;
// The floor's centre and extent in the room's own space; the side walls and the floor run on
// towards the camera so the room fills the picture.
constexpr vec3 kFloor{-1.7f, -5.6f, -1.24f};
constexpr float kHalfW = 1.6f, kHalfD = 1.8f, kWallH = 2.4f, kNear = 2.2f;

eng::MeshPtr RoomMesh() {
  eng::MeshBuilder b("SafeHouseRoom");
  const vec3 f = kFloor;
  // Floor boards in two tones, walls of painted brick, a skirting line.
  const float depth = 2 * kHalfD + kNear, midZ = f.z - kNear * 0.5f;
  for (int i = 0; i < 11; ++i) {
    const float x = f.x - kHalfW + 0.145f + 0.291f * static_cast<float>(i);
    b.color(i % 2 ? 0x8A5A3C : 0x7A4E34).at({x, f.y - 0.05f, midZ}).box({0.285f, 0.1f, depth});
  }
  b.color(0xC7A26B).at({f.x, f.y + kWallH * 0.5f, f.z + kHalfD}).box({2 * kHalfW, kWallH, 0.1f});
  for (float s : {-1.0f, 1.0f})
    b.color(0xB08E5E).at({f.x + s * kHalfW, f.y + kWallH * 0.5f, midZ}).box({0.1f, kWallH, depth});
  b.color(0x5B4A57).at({f.x, f.y + 0.06f, f.z + kHalfD - 0.06f}).box({2 * kHalfW, 0.12f, 0.04f});
  // Brick courses on the back wall.
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 6; ++c) {
      const float x = f.x - kHalfW + 0.25f + 0.45f * static_cast<float>(c) + (r % 2) * 0.2f;
      if (x > f.x + kHalfW - 0.2f) continue;
      b.color(0xB5544B).at({x, f.y + 0.5f + 0.28f * static_cast<float>(r), f.z + kHalfD - 0.06f}).box({0.38f, 0.2f, 0.03f});
    }
  // A boarded window with a dusk glow behind it.
  const vec3 win{f.x + 0.5f, f.y + 1.45f, f.z + kHalfD - 0.07f};
  b.color(0xFFD27A).at(win).box({0.8f, 0.5f, 0.02f});
  for (int i = 0; i < 3; ++i)
    b.color(0x6B4A3A).at(win + vec3(0, -0.15f + 0.15f * static_cast<float>(i), -0.02f), {0, 0, i == 1 ? 12.0f : -6.0f}).box({0.95f, 0.08f, 0.03f});
  // Bunk bed on the left wall.
  const vec3 bunk{f.x - kHalfW + 0.4f, f.y, f.z + 0.7f};
  for (float h : {0.3f, 0.95f}) {
    b.color(0x5A5D6A).at(bunk + vec3(0, h, 0)).box({0.6f, 0.06f, 1.4f});
    b.color(0x4F86A6).at(bunk + vec3(0, h + 0.07f, 0)).box({0.55f, 0.08f, 1.35f});
    b.color(0xF2F2F2).at(bunk + vec3(0, h + 0.13f, 0.5f)).bevelBox({0.4f, 0.06f, 0.25f}, 0.02f);
  }
  for (float dx : {-0.28f, 0.28f})
    for (float dz : {-0.68f, 0.68f}) b.color(0x3E3A48).at(bunk + vec3(dx, 0.6f, dz)).box({0.05f, 1.2f, 0.05f});
  // Supply crates and a water barrel on the right.
  const vec3 crates{f.x + kHalfW - 0.35f, f.y, f.z + 1.1f};
  b.color(0x8A5A3C).at(crates + vec3(0, 0.2f, 0)).bevelBox({0.4f, 0.4f, 0.4f}, 0.03f);
  b.color(0x9C6A44).at(crates + vec3(0.02f, 0.6f, 0.05f), {0, 15, 0}).bevelBox({0.35f, 0.35f, 0.35f}, 0.03f);
  b.color(0x8A5A3C).at(crates + vec3(0, 0.2f, -0.45f)).bevelBox({0.4f, 0.4f, 0.4f}, 0.03f);
  b.color(0x3E8A8A).at(crates + vec3(0, 0.3f, -0.95f)).cylinder(0.2f, 0.6f, 10);
  // A stove with a pot in the back corner.
  const vec3 stove{f.x - 0.6f, f.y, f.z + kHalfD - 0.3f};
  b.color(0x33343D).at(stove + vec3(0, 0.3f, 0)).box({0.5f, 0.6f, 0.4f});
  b.color(0xFF7A3A).at(stove + vec3(0, 0.2f, -0.201f)).box({0.3f, 0.15f, 0.01f});
  b.color(0x9AA0AA).at(stove + vec3(0, 0.7f, 0)).cylinder(0.14f, 0.18f, 10);
  // A rug in the middle where the residents gather.
  b.color(0xB5544B).at({f.x, f.y + 0.005f, f.z - 0.2f}).box({1.3f, 0.01f, 1.6f});
  b.color(0xD9A441).at({f.x, f.y + 0.008f, f.z - 0.2f}).box({1.1f, 0.01f, 1.4f});
  b.color(0xB5544B).at({f.x, f.y + 0.011f, f.z - 0.2f}).box({0.9f, 0.01f, 1.2f});
  return b.build();
}

// Bulbs along a wire under the ceiling; they glow on their own.
eng::MeshPtr LightsMesh() {
  eng::MeshBuilder b("SafeHouseLights");
  const vec3 f = kFloor;
  b.color(0x3E3A48).at({f.x, f.y + kWallH - 0.15f, f.z + kHalfD - 0.15f}).box({2 * kHalfW, 0.01f, 0.01f});
  for (int i = 0; i < 8; ++i) {
    const float x = f.x - kHalfW + 0.2f + 0.33f * static_cast<float>(i);
    const uint32_t hue[4] = {0xFFD27A, 0xFF7AB8, 0x7AD2FF, 0x9CFF7A};
    b.color(hue[i % 4]).at({x, f.y + kWallH - 0.22f - 0.04f * static_cast<float>(i % 2), f.z + kHalfD - 0.15f}).sphere(0.035f, 6, 4);
  }
  return b.build();
}

Object* BuildRoom(World& w) {
  Object* root = Node(w, "SafeHouseLive", nullptr);
  auto* live = root->add<SafeHouseLive>();
  MeshNode(w, "room", root, Cached([] { return RoomMesh(); }), SharedVertexLit());
  static eng::MaterialPtr glow = [] {
    auto m = VertexLit("bulbs");
    m->unlit = true;
    return m;
  }();
  MeshNode(w, "lights", root, Cached([] { return LightsMesh(); }), glow);
  // Dust in the lamp light.
  Object* dust = Node(w, "dust", root, kFloor + vec3(0, 1.2f, 0));
  auto* ps = dust->add<eng::ParticleSystem>(eng::ParticleSystem(eng::ParticlePreset::Smoke, eng::rgb(0xFFE8C8, 0.35f)));
  ps->looping = true;
  ps->rate = 3;
  ps->shape = eng::EmitShape::Box;
  ps->boxSize = vec3(2.4f, 1.6f, 3.0f);
  ps->speed = {0.02f, 0.06f};
  ps->size = {0.02f, 0.04f};
  ps->acceleration = vec3(0);
  ps->lifetime = {3, 5};
  ps->maxParticles = 24;
  Object* people = Node(w, "people", root, kPeoplePos, kPeopleRot, vec3(kPeopleScale));
  Object* ref = Node(w, "runnerRef", people, {-20.4f, 5, -6}, {0, 0, 0}, vec3(SafeHouseLive::kResidentScale));
  ref->setActive(false);
  live->runnerRef = ref;
  return root;
}

// One of the four buttons at the bottom.
UpgradeIdleBtn* UpgradeButton(World& w, Object* parent, int id, vec2 at, const char* title, uint32_t hex) {
  const vec2 size{0.21f, 0.1f};
  Object* o = Rect(w, std::string("upgrade") + std::to_string(id), parent, at, size);
  auto* img = o->add<eng::Image>();
  img->color = eng::rgb(hex);
  img->cornerRadius = 0.025f;
  o->add<ButtonCore>()->buttonID = "upgradeIdle";
  auto* b = o->add<UpgradeIdleBtn>();
  b->_id = id;
  Img(w, "lip", o, {0, -0.046f}, {0.2f, 0.008f}, 0x000000, 0.25f, 0.004f);
  Label(w, "title", o, {0, 0.03f}, {0.2f, 0.025f}, 0.017f, title, 0xFFFFFF);
  if (id == UpgradeIdleBtn::kDoubleSpeed) {
    b->valueTxt = Label(w, "valueTxt", o, {0, 0.0f}, {0.2f, 0.03f}, 0.024f, "x3", kGold);
    Object* icon = Rect(w, "rewardVideoIcon", o, {0, -0.03f}, {0.1f, 0.026f});
    Img(w, "screen", icon, {-0.02f, 0}, {0.032f, 0.022f}, 0xFFFFFF, 1, 0.005f);
    {
      eng::Image* play = Img(w, "play", icon, {-0.02f, 0}, {0.01f, 0.012f}, hex, 1, 0);
      play->sprite = "triangle";
      play->object()->setLocalEulerAngles({0, 0, -90});
    }
    Label(w, "free", icon, {0.025f, 0}, {0.05f, 0.022f}, 0.015f, "FREE");
    b->rewardVideoIcon = icon;
    b->rewardTimerTxt = Label(w, "rewardTimerTxt", o, {0, -0.03f}, {0.2f, 0.026f}, 0.02f, "", 0xFFFFFF);
    b->rewardTimerTxt->object()->setActive(false);
  } else {
    b->valueTxt = Label(w, "valueTxt", o, {0, 0.0f}, {0.2f, 0.03f}, 0.024f, "", kGold);
    b->costTxt = Label(w, "costTxt", o, {0, -0.03f}, {0.2f, 0.026f}, 0.018f, "", 0xFFFFFF);
  }
  eng::Image* cover = Img(w, "unavailable", o, {0, 0}, size, kGrey, 0.7f, 0.025f);
  b->unavailable = cover->object();
  cover->object()->setActive(false);
  return b;
}

}  // namespace

void RegisterSafeHouseLiveTemplate() {
  eng::registerTemplate("SafeHouseLive", [](World& w) {
    World::BuildScope scope(w);
    return BuildRoom(w);
  });
}

SafeHouseLiveUI* BuildSafeHouseLiveScreen(World& w, Object* parent) {
  Object* root = PanelRoot(w, "SafeHouseLiveUI", parent);
  auto* ui = root->add<SafeHouseLiveUI>();

  // Top: the title and the way back.
  // Under the money display, which stays in view: upgrades are bought with it.
  Img(w, "topBand", root, {0, 0.4f}, {1.2f, 0.065f}, kPanel, 0.85f);
  Label(w, "title", root, {0.02f, 0.4f}, {0.3f, 0.05f}, 0.034f, "SAFE HOUSE", kGold);
  Button(w, "closeSafeHouse", root, {-0.185f, 0.4f}, {0.07f, 0.05f}, "closeSafeHouse", "<", kInfo);

  // The cash box with its meter; pressing it collects what it holds.
  Object* box = Rect(w, "cashBox", root, {0.14f, 0.29f}, {0.15f, 0.12f});
  box->add<eng::Image>()->color = eng::rgb(0x3A6A3A);
  box->get<eng::Image>()->cornerRadius = 0.02f;
  box->add<ButtonCore>()->buttonID = "cashBox";
  Img(w, "lid", box, {0, 0.045f}, {0.15f, 0.03f}, 0x2A4A2A, 1, 0.01f);
  Img(w, "lock", box, {0, 0.025f}, {0.025f, 0.025f}, kGold, 1, 0.006f);
  Img(w, "meterBack", box, {0, -0.012f}, {0.12f, 0.03f}, kInk, 0.9f, 0.01f);
  eng::Image* fill = Img(w, "cashFill", box, {0, -0.012f}, {0.116f, 0.026f}, kGold, 1, 0.009f);
  fill->fillMethod = eng::FillMethod::Horizontal;
  ui->cashFill = fill;
  ui->cashTxt = Label(w, "cashTxt", box, {0, -0.04f}, {0.14f, 0.025f}, 0.02f, "$0");
  ui->cashBox = box;
  Label(w, "boxTitle", root, {0.14f, 0.358f}, {0.16f, 0.02f}, 0.014f, "CASH BOX", 0xFFFFFF);

  eng::Text* collectCaption = nullptr;
  Object* collect = Button(w, "collectBtn", root, {0.14f, 0.19f}, {0.17f, 0.07f}, "cashBox", "", kGo, &collectCaption);
  collectCaption->object()->setLocalPosition({0, -0.012f, 0});
  collectCaption->fontSize = 0.026f;
  ui->cashBoxCollectTxt = collectCaption;
  Label(w, "collectLabel", collect, {0, 0.018f}, {0.17f, 0.02f}, 0.015f, "FULL! COLLECT", 0xFFFFFF);
  collect->setActive(false);
  ui->collectBtn = collect;
  ui->collectBtnExplode = [&] {
    Object* o = Node(w, "collectBtnExplode", root, {0.14f, 0.26f, -0.05f});
    auto* ps = o->add<eng::ParticleSystem>(eng::ParticleSystem(eng::ParticlePreset::Confetti, eng::rgb(kGold)));
    ps->playOnAwake = false;
    ps->palette = {eng::rgb(kGold), eng::rgb(kGo), eng::rgb(0xFFFFFF)};
    ps->size = {0.008f, 0.014f};
    ps->speed = {0.2f, 0.5f};
    ps->acceleration = vec3(0, -0.5f, 0);
    ps->radius = 0.02f;
    return ps;
  }();

  // The job bar on the left: one fill per salary tick.
  Object* bar = Rect(w, "jobBar", root, {-0.09f, 0.29f}, {0.22f, 0.07f});
  Img(w, "back", bar, {0, 0}, {0.22f, 0.07f}, kPanel, 0.9f, 0.02f);
  Label(w, "label", bar, {0, 0.016f}, {0.2f, 0.02f}, 0.014f, "NEXT PAYDAY", 0xC8C0E0);
  Img(w, "track", bar, {0, -0.012f}, {0.19f, 0.022f}, kInk, 1, 0.008f);
  eng::Image* job = Img(w, "jobFill", bar, {0, -0.012f}, {0.186f, 0.018f}, 0xFFAC00, 1, 0.007f);
  job->fillMethod = eng::FillMethod::Horizontal;
  job->fillAmount = 0;
  ui->jobBar = bar;
  ui->jobFill = job;
  Object* speeder = Rect(w, "doubleSpeeder", root, {-0.09f, 0.235f}, {0.14f, 0.03f});
  speeder->add<eng::Image>()->color = eng::rgb(0xFF47B2);
  speeder->get<eng::Image>()->cornerRadius = 0.012f;
  Label(w, "txt", speeder, {0, 0}, {0.14f, 0.03f}, 0.016f, "x3 SPEED!");
  speeder->setActive(false);
  ui->doubleSpeeder = speeder;

  // The four buttons, two by two at the bottom.
  Img(w, "bottomBand", root, {0, -0.39f}, {1.2f, 0.25f}, kPanel, 0.85f);
  const struct {
    const char* title;
    uint32_t hex;
    vec2 at;
  } buttons[4] = {{"SALARY SPEED", 0x3FA7D6, {-0.11f, -0.335f}},
                  {"ROOMS", 0x7C5CA8, {0.11f, -0.335f}},
                  {"CASH BOX", 0x2EB872, {-0.11f, -0.445f}},
                  {"DOUBLE SPEED", 0xFF47B2, {0.11f, -0.445f}}};
  for (int i = 0; i < 4; ++i) ui->upgradeBtns.emplace_back(UpgradeButton(w, root, i, buttons[i].at, buttons[i].title, buttons[i].hex));

  root->setActive(false);
  return ui;
}

}  // namespace sr::content
