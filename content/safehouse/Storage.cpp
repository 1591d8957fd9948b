/*
 * Builds the two halves of the storage stop: a 3D room of six crates, made from the "StorageShop"
 * template, and the flat screen of buttons laid over it. The halves hold no pointers to each other
 * here; they agree by index. Entry i of kSlots places both crate i and button i, and a prize id
 * picks the same entry in kPrizes, PrizeMesh, the models under each crate and the best-prize
 * icons. RegisterStorageTemplates has to run before the template is asked for, and both the room
 * and the screen start hidden.
 */
#include "content/safehouse/Storage.h"

#include <array>
#include <string>

#include "content/common/Build.h"
#include "content/safehouse/InterludeUi.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/core/ButtonCore.h"
#include "game/safehouse/ChestBtn.h"
#include "game/safehouse/Storage3D.h"
#include "game/safehouse/StorageItem.h"
#include "game/safehouse/StorageUI.h"

namespace sr::content {

using eng::MeshBuilder;
using eng::Object;
using eng::vec2;
using eng::vec3;
using eng::World;

namespace {

// Crates in button order: the back row left to right, then the front row. Seen from the street
// camera pose, a crate's centre lands at the matching button's place on the screen.
struct Slot {
  vec3 room;
  vec2 screen;
};
// The two columns must be changed together, and no single factor links them: the front row is
// nearer the camera, so x 2.0 there lands at 0.173, while x 2.2 in the back row lands at only
// 0.145. A new camera pose would need new screen values as well.
constexpr std::array<Slot, 6> kSlots{{
    {{-2.2f, 0, -5.0f}, {-0.145f, 0.0f}},
    {{0.0f, 0, -5.0f}, {0.0f, 0.0f}},
    {{2.2f, 0, -5.0f}, {0.145f, 0.0f}},
    {{-2.0f, 0, -8.5f}, {-0.173f, -0.134f}},
    {{0.0f, 0, -8.5f}, {0.0f, -0.134f}},
    {{2.0f, 0, -8.5f}, {0.173f, -0.134f}},
}};

// The name serves both the model's node in the room and the caption of the best-prize icon; hex
// and sprite are used only for the mark on that icon.
struct Prize {
  const char* name;
  const char* hex;
  const char* sprite;
};
// Prize ids 0 to 5, in the order of the prize table.
constexpr std::array<Prize, 6> kPrizes{{
    {"FOOD", "E8A040", "circle"},
    {"WATER", "58B8F0", "diamond"},
    {"MEDKIT", "F05A5A", "plus"},
    {"AMMO", "C8B040", "arrow"},
    {"FUEL", "E85A30", "heart"},
    {"TOOLS", "8A9AB0", "cross"},
}};

eng::MeshPtr RoomMesh() {
  MeshBuilder b("StoreRoom");
  // With i starting at -3, (i + j) % 2 can be -1, which still counts as true, so the two tones
  // keep alternating across the centre line. Tile centres run from x -5 to 5, which makes the
  // floor 12 wide and brings it to the side walls at 6.
  for (int i = -3; i < 3; ++i)
    for (int j = 0; j < 6; ++j)
      b.color((i + j) % 2 ? 0x6A6470 : 0x625C68).at({2.0f * (static_cast<float>(i) + 0.5f), -0.05f, -12.0f + 2.0f * static_cast<float>(j)})
          .box({2.0f, 0.1f, 2.0f});
  // Hazard stripes on the floor between the rows.
  for (int i = 0; i < 12; ++i)
    b.color(i % 2 ? 0x2E2A36 : 0xE8C040).at({-5.5f + static_cast<float>(i), 0.01f, -6.8f}).box({1.0f, 0.02f, 0.25f});
  b.color(0x5A5064).at({0, 3.5f, 0.5f}).box({12.0f, 7.0f, 0.3f});
  // Each wall is 12 long around z -5.5, so it runs from -11.5 to 0.5 and meets the back wall.
  for (float s : {-1.0f, 1.0f}) b.color(0x4E4658).at({s * 6.0f, 3.5f, -5.5f}).box({0.3f, 7.0f, 12.0f});
  // Shelves along the back wall, stocked with boxes.
  for (int level = 0; level < 3; ++level) {
    const float y = 0.8f + 1.3f * static_cast<float>(level);
    b.color(0x3E8A8A).at({0, y, -0.3f}).box({10.0f, 0.1f, 1.0f});
    for (int i = 0; i < 8; ++i) {
      const float x = -4.3f + 1.2f * static_cast<float>(i);
      // Adding the level shifts the three-colour cycle by one box per shelf, so boxes directly
      // above each other differ in colour.
      const uint32_t c = (i + level) % 3 == 0 ? 0xC89A5A : (i + level) % 3 == 1 ? 0xB08450 : 0x8A9AB0;
      // The 0.35 is half the box height (0.3) plus half the shelf thickness (0.05), which rests
      // the box on the shelf.
      b.color(c).at({x, y + 0.35f, -0.35f}).box({0.9f, 0.6f, 0.7f});
    }
  }
  for (float x : {-5.0f, 0.0f, 5.0f}) b.color(0x2E6E6A).at({x, 2.0f, -0.3f}).box({0.12f, 4.0f, 1.0f});
  // Pallets under the crates.
  for (const Slot& s : kSlots)
    for (int k = 0; k < 3; ++k)
      b.color(pal::kWood).at(s.room + vec3(0, 0.06f, -0.5f + 0.5f * static_cast<float>(k))).box({1.6f, 0.12f, 0.3f});
  return b.build();
}

// The origin is at the bottom centre, where the crate meets its pallet. The brace and label reach
// just past the body's front face at z -0.65, or they would be hidden inside it.
eng::MeshPtr CrateMesh() {
  MeshBuilder b("SupplyCrate");
  b.color(0xC89A5A).at({0, 0.7f, 0}).box({1.3f, 1.1f, 1.3f});
  // Planks and corner posts.
  for (float y : {0.25f, 1.15f}) b.color(0x9A7040).at({0, y, 0}).box({1.34f, 0.12f, 1.34f});
  for (float x : {-0.62f, 0.62f})
    for (float z : {-0.62f, 0.62f}) b.color(0x9A7040).at({x, 0.7f, z}).box({0.12f, 1.12f, 0.12f});
  b.color(0x9A7040).at({0, 0.7f, -0.66f}, {0, 0, 40}).box({1.5f, 0.12f, 0.04f});
  b.color(0x2E6E6A).at({0, 0.72f, -0.67f}).box({0.5f, 0.3f, 0.02f});
  return b.build();
}

// The six prize models, each sitting on the open crate's place.
eng::MeshPtr PrizeMesh(int id) {
  MeshBuilder b("Prize");
  // The case numbers are prize ids and must keep the order of kPrizes. Id 5 has no case of its
  // own: it takes the default branch, as would an id out of range.
  switch (id) {
    // Three cans stand below and two on top: i = 4 gives column 4 % 3 = 1 and row 4 / 3 = 1, so it
    // sits at x 0, y 0.75.
    case 0:  // canned food
      for (int i = 0; i < 5; ++i)
        b.color(i % 2 ? 0xE8A040 : 0xD04A3A).at({-0.4f + 0.4f * static_cast<float>(i % 3), 0.25f + 0.5f * static_cast<float>(i / 3), (i / 3) * 0.0f})
            .cylinder(0.18f, 0.42f, 8);
      break;
    case 1:  // water bottles
      for (int i = 0; i < 4; ++i) {
        const float x = -0.45f + 0.3f * static_cast<float>(i);
        b.color(0x58B8F0).at({x, 0.4f, 0}).cylinder(0.13f, 0.8f, 8);
        // The cap is 0.12 tall around 0.86, so it starts at 0.8, exactly where the bottle ends.
        b.color(0x2E6EB0).at({x, 0.86f, 0}).cylinder(0.06f, 0.12f, 6);
      }
      break;
    case 2:  // first-aid kit
      b.color(0xF0F0F0).at({0, 0.35f, 0}).bevelBox({1.0f, 0.7f, 0.4f}, 0.08f);
      b.color(0xF05A5A).at({0, 0.35f, -0.21f}).box({0.16f, 0.5f, 0.02f});
      b.color(0xF05A5A).at({0, 0.35f, -0.21f}).box({0.5f, 0.16f, 0.02f});
      b.color(0x9A9AA8).at({0, 0.76f, 0}).box({0.4f, 0.08f, 0.1f});
      break;
    case 3:  // ammunition box
      b.color(0x5A6A3A).at({0, 0.3f, 0}).bevelBox({1.1f, 0.6f, 0.55f}, 0.05f);
      b.color(0xC8B040).at({0, 0.3f, -0.29f}).box({0.7f, 0.18f, 0.02f});
      for (int i = 0; i < 5; ++i) b.color(0xD8B040).at({-0.3f + 0.15f * static_cast<float>(i), 0.75f, 0}).cylinder(0.05f, 0.3f, 6);
      break;
    case 4:  // jerrycan of fuel
      b.color(0xE85A30).at({0, 0.5f, 0}).bevelBox({0.8f, 1.0f, 0.35f}, 0.06f);
      b.color(0x2E2A36).at({0.25f, 1.05f, 0}).cylinder(0.07f, 0.16f, 6);
      b.color(0xB0401E).at({-0.1f, 1.02f, 0}).box({0.4f, 0.08f, 0.12f});
      b.color(0xB0401E).at({0, 0.5f, -0.19f}, {0, 0, 45}).box({0.6f, 0.08f, 0.02f});
      break;
    default:  // toolbox with a wrench
      b.color(0x3E6EB0).at({0, 0.3f, 0}).bevelBox({1.1f, 0.55f, 0.5f}, 0.05f);
      b.color(0x2E2A36).at({0, 0.68f, 0}).box({0.5f, 0.08f, 0.08f});
      b.color(0xC0C0C8).at({0.1f, 0.62f, -0.2f}, {0, 0, 30}).box({0.7f, 0.08f, 0.05f});
      b.color(0xC0C0C8).at({-0.2f, 0.8f, -0.2f}).cylinder(0.1f, 0.05f, 6);
      break;
  }
  return b.build();
}

Object* BuildRoom(World& w) {
  eng::World::BuildScope scope(w);
  Object* root = Node(w, "StorageShop", nullptr);
  auto* room = root->add<Storage3D>();
  MeshNode(w, "room", root, Cached([] { return RoomMesh(); }), SharedVertexLit());
  // Pendant lamps over the back row.
  auto lamp = Tinted("storeLamp", 0xFFF0C0);
  lamp->emission = eng::rgb(0xFFF0C0) * 0.9f;
  for (float x : {-2.6f, 2.6f}) {
    // The mesh origin is at the shade, with the cord rising 1.8 above it, so the node's y of 4.6
    // is the height of the shade and not of the ceiling.
    MeshNode(w, "cord", root, Cached([] {
               MeshBuilder b("LampCord");
               b.color(0x2E2A36).at({0, 0.9f, 0}).box({0.04f, 1.8f, 0.04f});
               b.color(0x3E8A8A).at({0, 0, 0}).frustum(0.55f, 0.15f, 0.4f, 8);
               return b.build();
             }),
             SharedVertexLit(), {x, 4.6f, -3.0f});
    MeshNode(w, "lamp", root, Cached([] {
               MeshBuilder b("StoreBulb");
               b.color(0xFFFFFF).sphere(0.2f, 6, 4);
               return b.build();
             }),
             lamp, {x, 4.5f, -3.0f});
  }
  // Built when the first room is made and then kept, so the six crates, and rooms made later,
  // share these meshes instead of building their own.
  static std::array<eng::MeshPtr, 6> prizes = [] {
    std::array<eng::MeshPtr, 6> a;
    for (int i = 0; i < 6; ++i) a[static_cast<size_t>(i)] = PrizeMesh(i);
    return a;
  }();
  for (size_t i = 0; i < kSlots.size(); ++i) {
    // The pallet is 0.12 high, so the crate is lifted by that much to stand on it.
    Object* spot = Node(w, "crate" + std::to_string(i), root, kSlots[i].room + vec3(0, 0.12f, 0));
    auto* item = spot->add<StorageItem>();
    item->crate = MeshNode(w, "crate", spot, Cached([] { return CrateMesh(); }), SharedVertexLit());
    // Showing a prize takes two steps, because the holder and each model in it start inactive: the
    // holder must be switched on and also the one child whose index is the prize id.
    Object* prizeHolder = Node(w, "chestRewardObj", spot, vec3(0, 0.1f, 0), vec3(0), vec3(1.35f));
    for (int p = 0; p < 6; ++p)
      MeshNode(w, kPrizes[static_cast<size_t>(p)].name, prizeHolder, prizes[static_cast<size_t>(p)], SharedVertexLit())
          ->setActive(false);
    prizeHolder->setActive(false);
    item->chestRewardObj = prizeHolder;
    Object* fx = Node(w, "particles", spot, vec3(0, 0.9f, 0));
    auto* normal = fx->add<eng::ParticleSystem>(eng::ParticlePreset::Sparks, eng::rgb(0xFFE08A));
    // Neither effect may start by itself when the room is activated; both wait to be played
    // through the item's pointers.
    normal->playOnAwake = false;
    item->particleNormal = normal;
    Object* fxBest = Node(w, "particlesBest", spot, vec3(0, 0.9f, 0));
    auto* best = fxBest->add<eng::ParticleSystem>(eng::ParticlePreset::Fireworks, eng::rgb(0xFFC94A));
    best->playOnAwake = false;
    item->particleBest = best;
    // Items are added in kSlots order, so an index into storageItems is also the index of the
    // matching chest button.
    room->storageItems.emplace_back(item);
  }
  root->setActive(false);
  return root;
}

}  // namespace

// The flag makes repeated calls harmless. Only the builder is registered here; a room is made when
// the template is instantiated.
void RegisterStorageTemplates() {
  static bool done = false;
  if (done) return;
  done = true;
  eng::registerTemplate("StorageShop", [](World& w) { return BuildRoom(w); });
}

StorageUI* BuildStorageScreen(World& w, Object* canvas) {
  Object* root = ui::Screen(w, canvas, "StorageUI");
  auto* st = root->add<StorageUI>();

  // The title pulses at a smaller text scale than the usual labels.
  eng::Text* title = ui::Label(w, "chooseTxt", root, vec2(0.02f, 0.385f), vec2(0.4f, 0.06f), 0.05f, "TAKE SUPPLIES", ui::kGold);
  // Label has already divided by the usual text scale, so changing the scale alone would resize
  // the title. Dividing font and rect by k cancels that: were the rest scale 0.0075, k would be
  // 0.5, the stored font would go from 3.33 to 6.67, and the drawn size would stay 0.05.
  const float k = StorageUI::kTitleRest / 0.01500001f;
  title->object()->setLocalScale(StorageUI::kTitleRest);
  title->fontSize /= k;
  if (auto* r = title->object()->get<eng::UiRect>()) r->sizeDelta /= k;
  st->chooseTxt = title;

  // Best prize: one child per prize id, only the best one shown.
  Object* bestPanel = ui::Rect(w, "bestPanel", root, vec2(0, 0.3f), vec2(0.3f, 0.08f));
  ui::Fill(bestPanel, ui::kPanel, 0.88f, 0.03f)->raycastTarget = false;
  ui::Label(w, "caption", bestPanel, vec2(0.045f, 0.018f), vec2(0.2f, 0.03f), 0.022f, "BEST PRIZE", "D0C8E8");
  ui::Label(w, "value", bestPanel, vec2(0.045f, -0.016f), vec2(0.2f, 0.04f), 0.034f, "$500", ui::kGold);
  Object* best = ui::Rect(w, "storageBest", bestPanel, vec2(-0.1f, 0), vec2(0.07f));
  // Child order is the prize id, so nothing else may be added under storageBest ahead of these.
  // The icons are stacked on one spot and all left active here.
  for (const Prize& p : kPrizes) {
    Object* icon = ui::Rect(w, p.name, best, vec2(0), vec2(0.06f));
    ui::Fill(icon, "FFFFFF", 0.95f, 0.015f)->raycastTarget = false;
    ui::Shape(w, "mark", icon, vec2(0, 0.005f), vec2(0.036f), p.hex, 1, 0, p.sprite);
    // Label turns the outline on by default; it is removed for this tiny dark caption on a
    // near-white tile.
    ui::Label(w, "name", icon, vec2(0, -0.022f), vec2(0.06f, 0.015f), 0.011f, p.name, ui::kInk)->outline = false;
  }
  st->storageBest = best;

  Object* holder = w.create("chestBtnHolder", root);
  for (size_t i = 0; i < kSlots.size(); ++i) {
    // At 0.12 by 0.11 the buttons stay apart: the back row is spaced 0.145 across, and the rows
    // are 0.134 from each other.
    Object* slot = ui::Rect(w, "chest" + std::to_string(i), holder, kSlots[i].screen, vec2(0.12f, 0.11f));
    auto* chest = slot->add<ChestBtn>();
    Object* hit = ui::Rect(w, "chestHit", slot, vec2(0), vec2(0.12f, 0.11f));
    // Fully transparent, so the crate behind stays visible; the image is there to give the button
    // an area to press.
    ui::Fill(hit, "FFFFFF", 0.0f);
    // All six buttons carry the same command, so the command alone does not tell which crate was
    // chosen; the button's place under chestBtnHolder does.
    hit->add<ButtonCore>()->buttonID = "storageChest";
    chest->chestHit = hit;
    chest->rewardIcon = ui::VideoBadge(w, slot, vec2(0.04f, 0.035f), 0.035f);
    chest->rewardTxt = ui::Label(w, "rewardTxt", slot, vec2(0), vec2(0.12f, 0.05f), 0.04f, "", ui::kGold);
  }
  st->chestBtnHolder = holder;
  st->noThanksBtn = ui::Button(w, "noThanks", root, vec2(0, -0.4f), vec2(0.2f, 0.05f), "storageNoThanks", "No thanks",
                               ui::kMuted);
  st->cover = ui::Cover(w, root);
  // Cover takes touches by default and spans the whole screen, so left that way it would keep
  // presses from the chests and the "No thanks" button.
  st->cover->raycastTarget = false;
  return st;
}

}  // namespace sr::content
