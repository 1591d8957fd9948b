/*
 * Builds the armoury's UI in code: the gun and vehicle menus as templates, and the laser offer as
 * a popup under the main UI. Each builder makes a tree of nodes, then stores the parts that will
 * change, such as texts, buttons and gun containers, in the game component on its root. The
 * components hold the behaviour, and only the layout is set here. Children made later are meant to
 * cover earlier ones, so the order of calls matters. BuildArmouryScreens registers the templates
 * first, then builds the permanent screens and wires them into Core.
 */
#include "content/armoury/ArmouryScreens.h"

#include <cmath>
#include <string>

#include "content/armoury/PanelKit.h"
#include "content/guns/Guns.h"
#include "engine/render/ParticleSystem.h"
#include "game/armoury/GunContainer.h"
#include "game/armoury/GunList.h"
#include "game/armoury/GunsMenu.h"
#include "game/armoury/VehicleMenu.h"
#include "game/core/Core.h"
#include "game/core/MainUI.h"
#include "game/safehouse/SafeHouseLiveUI.h"
#include "game/screens/OfferPopup.h"

namespace sr::content {

using eng::Object;
using eng::vec2;
using eng::vec3;
using eng::World;
using namespace kit;

namespace {

// Gun models point along +Z with the grip at the origin and the muzzle about 0.4 ahead: turned
// side-on (muzzle to the right) and centred on the grip-to-muzzle span.
Object* GunRow(World& w, Object* parent, vec2 pos, float scale, GunContainer** out) {
  // The sideways shift is multiplied by scale, so the gun stays centred at any size: 0.06 to the
  // left at scale 0.5, 0.0156 at 0.13.
  Object* holder = Node(w, "gunHolder", parent, {pos.x - 0.12f * scale, pos.y, -0.05f}, {8, 90, 0}, vec3(scale));
  Object* row = BuildGunModels(w, holder);
  // The container sits on the row of models, not on the holder, so a Turntable can turn the holder
  // without touching it. Index 0 is just the starting gun. The result is written through out
  // without a check, so out must not be null.
  auto* c = row->add<GunContainer>();
  c->MakeGunList();
  c->SetGun(0);
  *out = c;
  return holder;
}

// A slow turn for a model on show.
class Turntable : public eng::ComponentT<Turntable> {
 public:
  static constexpr const char* kTypeName = "Turntable";
  // Speed of the sine's phase, not of the model: at 25 a full swing there and back takes 360 / 25
  // = 14.4 seconds.
  float degreesPerSecond = 25;
  // Largest angle to either side of baseYaw: with 90 and 25 the yaw runs from 65 to 115 degrees.
  float swing = 25;
  float t = 0;
  // Matches the yaw GunRow gives its holder; another value would make the model jump at the first
  // update.
  float baseYaw = 90;
  void update(float dt) override {
    t += dt;
    // The current angles are read back first so that only the yaw is replaced and GunRow's tilt of
    // 8 degrees survives.
    vec3 e = object()->localEulerAngles();
    e.y = baseYaw + swing * std::sin(t * degreesPerSecond * 0.0174533f);
    object()->setLocalEulerAngles(e);
  }
};

// Makes a particle source that stays quiet until its owner plays it. Sizes and speeds are in the
// panel's small units, where a title is 0.4 wide, so values fit for the 3D world would swamp the
// screen.
eng::ParticleSystem* Burst(World& w, Object* parent, vec2 pos, eng::ParticlePreset preset) {
  Object* o = Node(w, "burst", parent, {pos.x, pos.y, -0.05f});
  auto* ps = o->add<eng::ParticleSystem>(eng::ParticleSystem(preset, eng::rgb(kGold)));
  ps->playOnAwake = false;
  ps->palette = {eng::rgb(kGold), eng::rgb(kGo), eng::rgb(kInfo), eng::rgb(0xFF7AB8)};
  ps->size = {0.008f, 0.016f};
  ps->speed = {0.25f, 0.6f};
  ps->acceleration = vec3(0, -0.6f, 0);
  ps->radius = 0.02f;
  return ps;
}

// --- guns menu ---

Object* BuildGunMenu(World& w) {
  Object* root = PanelRoot(w, "GunMenu", nullptr);
  auto* menu = root->add<GunsMenu>();
  Backdrop(w, root, kInk, 0.97f);
  // A warm spotlight behind the big model.
  Img(w, "glow", root, {0, 0.26f}, {0.44f, 0.3f}, 0x5A4A80, 0.9f, 0.15f);
  Img(w, "glowCore", root, {0, 0.26f}, {0.3f, 0.18f}, 0x9A86C8, 0.9f, 0.09f);
  Label(w, "title", root, {0, 0.44f}, {0.4f, 0.06f}, 0.045f, "GUNS", kGold);

  GunContainer* big = nullptr;
  Object* bigHolder = GunRow(w, root, {0, 0.26f}, 0.5f, &big);
  bigHolder->add<Turntable>();
  menu->activeGun = big;
  menu->gunNameTxt = Label(w, "gunName", root, {0, 0.12f}, {0.42f, 0.05f}, 0.04f, "", 0xFFFFFF);
  const char* stats[3] = {"POWER", "SPEED", "AMMO"};
  for (int i = 0; i < 3; ++i) {
    const float y = 0.07f - 0.035f * static_cast<float>(i);
    Img(w, std::string("statBack") + stats[i], root, {0, y}, {0.36f, 0.03f}, kPanel, 0.85f, 0.012f);
    Label(w, std::string("stat") + stats[i], root, {-0.09f, y}, {0.16f, 0.03f}, 0.018f, stats[i], 0xC8C0E0);
    eng::Text* v = Label(w, std::string("value") + stats[i], root, {0.08f, y}, {0.18f, 0.03f}, 0.02f, "");
    // The order of stats decides which reference gets which text, so reordering the array means
    // changing these three lines too.
    if (i == 0) menu->gunPowerTxt = v;
    if (i == 1) menu->gunSpeedTxt = v;
    if (i == 2) menu->gunAmmoTxt = v;
  }

  // Thirteen slots, four to a row.
  Object* grid = Node(w, "gunMenuButtons", root);
  menu->gunMenuButtons = grid;
  const float cell = 0.1f;
  for (int id = 0; id < static_cast<int>(GunList::guns.size()); ++id) {
    const int col = id % 4, row = id / 4;
    // Columns sit at -0.15, -0.05, 0.05 and 0.15. Id 12 gives column 0 and row 3, so y = -0.07 -
    // 0.255 = -0.325. A fifth row, at -0.41, would run into the hint and the BACK button.
    const vec2 at(-0.15f + cell * static_cast<float>(col), -0.07f - 0.085f * static_cast<float>(row));
    Object* slot = Rect(w, "gun" + std::to_string(id), grid, at, {cell * 0.92f, 0.076f});
    auto* btn = slot->add<GunMenuBtn>();
    btn->myID = id;
    // A locked gun keeps only the dark plate: its bright, pressable plate goes with ownership.
    Img(w, "back", slot, {0, 0}, {cell * 0.88f, 0.07f}, 0x15121F, 0.95f, 0.016f);
    // A padlock in the corner, covered by the bright plate once the gun is owned.
    Img(w, "lockShackle", slot, {0.03f, 0.022f}, {0.012f, 0.012f}, 0x8A84A0, 1, 0.006f);
    Img(w, "lockHole", slot, {0.03f, 0.022f}, {0.006f, 0.006f}, 0x15121F, 1, 0.003f);
    Img(w, "lockBody", slot, {0.03f, 0.014f}, {0.018f, 0.012f}, 0x8A84A0, 1, 0.003f);
    Object* hit = Rect(w, "btnHit", slot, {0, 0}, {cell * 0.88f, 0.07f});
    auto* plate = hit->add<eng::Image>();
    plate->color = eng::rgb(0x5A4E80);
    plate->cornerRadius = 0.016f;
    // Each slot's button carries this same id; myID on the slot's GunMenuBtn tells the guns apart.
    hit->add<ButtonCore>()->buttonID = "gunMenuBtn";
    // Plate and button share one node, so switching it off removes both together and uncovers the
    // padlock.
    btn->btnHit = hit;
    GunContainer* small = nullptr;
    GunRow(w, slot, {0, 0.004f}, 0.13f, &small);
    btn->gunContainer = small;
    Label(w, "name", slot, {0, -0.028f}, {cell * 0.9f, 0.016f}, 0.011f, std::string(GunList::guns[static_cast<size_t>(id)]._name), 0xE8E0F8);
    // The selected gun's frame, over everything in its slot.
    Object* hl = Rect(w, "highlight", slot, {0, 0}, {cell * 0.96f, 0.08f});
    // The horizontal bars are longer by one thickness, 0.096 + 0.005 = 0.101, which closes the
    // corners of the frame.
    const float hw = cell * 0.48f, hh = 0.04f, t = 0.005f;
    Img(w, "top", hl, {0, hh}, {2 * hw + t, t}, kGold, 1, 0.002f);
    Img(w, "bottom", hl, {0, -hh}, {2 * hw + t, t}, kGold, 1, 0.002f);
    Img(w, "left", hl, {-hw, 0}, {t, 2 * hh + t}, kGold, 1, 0.002f);
    Img(w, "right", hl, {hw, 0}, {t, 2 * hh + t}, kGold, 1, 0.002f);
    btn->highlight = hl;
    hl->setActive(false);
  }
  Button(w, "closeGuns", root, {0, -0.43f}, {0.2f, 0.055f}, "closeGuns", "BACK", kInfo);
  Label(w, "hint", root, {0, -0.385f}, {0.42f, 0.03f}, 0.016f, "Tap your gun again to play", 0xC8C0E0);

  auto black = eng::makeMaterial("silhouette", eng::rgb(0x0A0810));
  // Unlit, so the shape stays one flat colour whatever light falls on it.
  black->unlit = true;
  menu->blackMat = black;
  return root;
}

// --- vehicles menu ---

Object* RoadStrip(World& w, Object* parent) {
  // Wider than the screen on both sides, so the wrap never shows an edge.
  Object* chunk = Node(w, "chunk0", parent, {0, 0.17f, 0});
  Img(w, "verge", chunk, {0, -0.05f}, {2.0f, 0.02f}, 0x6CC08B);
  Img(w, "asphalt", chunk, {0, 0}, {2.0f, 0.09f}, 0x5E6E8A);
  // Twenty dashes at a pitch of 0.1, so the strip looks the same after a shift by a multiple of
  // 0.1; a wrap by another distance would make the dashes jump.
  for (int i = 0; i < 20; ++i)
    Img(w, "dash", chunk, {-0.95f + 0.1f * static_cast<float>(i), 0}, {0.05f, 0.006f}, 0xF2E6C9);
  Img(w, "kerb", chunk, {0, 0.046f}, {2.0f, 0.008f}, 0xDDE7F2);
  return chunk;
}

// Builds one garage slot and returns its button component through out, which must not be null. The
// vehicleRef node is left empty, with its turn and scale already set for a model placed under it.
// The COMING SOON plate is made last to cover the slot, and starts hidden.
Object* VehicleSlot(World& w, Object* parent, const std::string& name, vec2 at, VehicleMenuBtn** out) {
  Object* slot = Rect(w, name, parent, at, {0.2f, 0.15f});
  Img(w, "frame", slot, {0, 0}, {0.2f, 0.15f}, 0xA9BFD9, 1, 0.03f);
  Img(w, "back", slot, {0, 0}, {0.19f, 0.14f}, 0x7E97C4, 1, 0.026f);
  auto* b = slot->add<VehicleMenuBtn>();
  // Seen a little from above: the stage tips the model's roof towards the camera.
  Object* stage = Node(w, "stage", slot, {0, -0.035f, -0.1f}, {-18, 0, 0});
  b->vehicleRef = Node(w, "vehicleRef", stage, {0, 0, 0}, {0, 60, 0}, vec3(0.022f));
  Object* soon = Rect(w, "comingSoon", slot, {0, 0}, {0.19f, 0.14f});
  soon->add<eng::Image>()->color = eng::rgb(kPanel, 0.92f);
  soon->get<eng::Image>()->cornerRadius = 0.026f;
  Label(w, "lock", soon, {0, 0.02f}, {0.18f, 0.04f}, 0.03f, "?", kGold);
  Label(w, "soon", soon, {0, -0.03f}, {0.18f, 0.03f}, 0.018f, "COMING SOON", 0xFFFFFF);
  soon->setActive(false);
  b->comingSoon = soon;
  *out = b;
  return slot;
}

Object* BuildVehicleMenu(World& w) {
  Object* root = PanelRoot(w, "VehicleMenu", nullptr);
  auto* menu = root->add<VehicleMenu>();
  // A day sky over the road, as on the city map.
  Backdrop(w, root, 0xA8D8F0, 1);
  Img(w, "skyLow", root, {0, 0.3f}, {2.0f, 0.2f}, 0xCDEBF7);
  Img(w, "hillFar", root, {-0.12f, 0.24f}, {0.5f, 0.12f}, 0x8FC7A8, 1, 0.06f);
  Img(w, "hillNear", root, {0.16f, 0.23f}, {0.4f, 0.1f}, 0x6CC08B, 1, 0.05f);
  Label(w, "title", root, {0, 0.44f}, {0.4f, 0.06f}, 0.045f, "GARAGE", 0xFFFFFF);
  menu->chunk0 = RoadStrip(w, root);
  // The tilt is on this parent and the yaw on vehicleRef, so the vehicle can turn about its own
  // upright axis without losing the tilt.
  Object* stage = Node(w, "stage", root, {0, 0.15f, -0.15f}, {-12, 0, 0});
  menu->vehicleRef = Node(w, "vehicleRef", stage, {0, 0, 0}, {0, 78, 0}, vec3(0.04f));
  menu->exploder = Burst(w, root, {0, 0.2f}, eng::ParticlePreset::Confetti);

  Img(w, "slotsBack", root, {0, -0.1f}, {0.46f, 0.22f}, kPanel, 0.9f, 0.03f);
  Label(w, "slotsTitle", root, {0, 0.0f}, {0.4f, 0.03f}, 0.02f, "YOUR RIDES", kGold);
  VehicleMenuBtn* b0 = nullptr;
  VehicleMenuBtn* b1 = nullptr;
  VehicleSlot(w, root, "btn0", {-0.105f, -0.1f}, &b0);
  VehicleSlot(w, root, "btn1", {0.105f, -0.1f}, &b1);
  menu->btn0 = b0;
  menu->btn1 = b1;

  eng::Text* caption = nullptr;
  Object* buy = Button(w, "purchaseBtn", root, {0, -0.3f}, {0.3f, 0.075f}, "purchaseVehicle", "BUY", kGo, &caption);
  // Moves the caption left to make room for the price, which is centred at 0.06 on the same
  // button.
  caption->object()->setLocalPosition({-0.05f, 0.002f, 0});
  menu->purchaseTxt = Label(w, "purchaseTxt", buy, {0.06f, 0.002f}, {0.14f, 0.05f}, 0.03f, "$2000", 0xFFFFFF);
  // Made after the caption and the price, so that it greys out both when shown.
  eng::Image* grey = Img(w, "purchaseGrey", buy, {0, 0}, {0.3f, 0.075f}, kGrey, 0.9f, 0.0225f);
  grey->object()->setActive(false);
  menu->purchaseGrey = grey->object();
  menu->purchaseBtn = buy;
  menu->pulser = buy;
  Button(w, "closeVehicles", root, {0, -0.43f}, {0.2f, 0.055f}, "closeVehicles", "BACK", kInfo);
  return root;
}

// --- laser offer ---

OfferPopup* BuildOfferPopup(World& w, Object* parent) {
  Object* root = PanelRoot(w, "OfferPopup", parent, 30);
  auto* offer = root->add<OfferPopup>();
  Backdrop(w, root, 0x000000, 0.55f);
  // The backdrop stays outside container, so moving or scaling container leaves the dimmed
  // background in place.
  Object* body = Rect(w, "container", root, {0, 0.04f}, {0.42f, 0.5f});
  offer->container = body;
  Img(w, "panel", body, {0, 0}, {0.42f, 0.5f}, kPanel, 0.96f, 0.03f);
  Img(w, "band", body, {0, 0.2f}, {0.42f, 0.08f}, 0xB0000C, 1, 0.02f);
  offer->titleTxt = Label(w, "titleTxt", body, {0, 0.2f}, {0.4f, 0.07f}, 0.04f, "Try Laser?");
  Img(w, "glow", body, {0, 0.05f}, {0.34f, 0.18f}, 0x3A2A5A, 1, 0.09f);
  GunContainer* gun = nullptr;
  Object* holder = GunRow(w, body, {0, 0.05f}, 0.42f, &gun);
  holder->add<Turntable>();
  offer->gun = gun;
  Label(w, "pitch", body, {0, -0.07f}, {0.38f, 0.03f}, 0.02f, "Burns through anything. No reloads.", 0xC8C0E0);
  eng::Text* ok = nullptr;
  Object* okBtn = Button(w, "okBtn", body, {0, -0.14f}, {0.26f, 0.07f}, "OfferOk", "Use", kGo, &ok);
  offer->okBtnTxt = ok;
  offer->pulser = okBtn;
  Img(w, "video", okBtn, {-0.1f, 0.002f}, {0.03f, 0.024f}, 0xFFFFFF, 1, 0.006f);
  {
    // The play mark has the button's own colour, so it looks like a hole cut in the white plate.
    eng::Image* play = Img(w, "play", okBtn, {-0.1f, 0.002f}, {0.012f, 0.014f}, kGo, 1, 0);
    play->sprite = "triangle";
    play->object()->setLocalEulerAngles({0, 0, -90});
  }
  eng::Text* no = nullptr;
  Object* noBtn = Button(w, "noThanksBtn", body, {0, -0.215f}, {0.18f, 0.045f}, "OfferNo", "No Thanks", kGrey, &no);
  offer->noThanksTxt = no;
  offer->noThanksBtn = noBtn;
  noBtn->setActive(false);
  root->setActive(false);
  return offer;
}

}  // namespace

void RegisterArmouryTemplates() {
  eng::registerTemplate("GunMenu", [](World& w) {
    World::BuildScope scope(w);
    return BuildGunMenu(w);
  });
  eng::registerTemplate("VehicleMenu", [](World& w) {
    World::BuildScope scope(w);
    return BuildVehicleMenu(w);
  });
}

}  // namespace sr::content

namespace sr {

// Core needs its mainUI and timers before this call: without mainUI the screens are built with a
// null parent, and without timers the timers' screen is not set.
void BuildArmouryScreens(eng::World& w, Core& core) {
  content::RegisterArmouryTemplates();
  content::RegisterSafeHouseLiveTemplate();
  eng::Object* ui = core.mainUI ? core.mainUI->object() : nullptr;
  core.offer = content::BuildOfferPopup(w, ui);
  SafeHouseLiveUI* live = content::BuildSafeHouseLiveScreen(w, ui);
  core.safeHouseLive = live;
  if (core.timers) core.timers->screen = live;
}

}  // namespace sr
