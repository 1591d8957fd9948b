/*
 * Builds the gun shop and the safe house beside the road, the showroom, and the flat shop screen.
 * Meshes are put together from simple coloured shapes and hung on nodes, and the parts that move
 * or change are handed to GunShopGame, GunShop3D and GunShopUI. Both buildings come from the same
 * functions, driven by a Front record and a flag. The three 3D pieces are registered as templates
 * and start inactive, while the screen is built straight onto a canvas. Several sizes and
 * positions are repeated between a mesh and the nodes placed on it, so they have to change
 * together.
 */
#include "content/armoury/GunShop.h"

#include <string>

#include "content/common/Build.h"
#include "content/guns/Guns.h"
#include "content/safehouse/InterludeUi.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/armoury/GunChooseBtn.h"
#include "game/armoury/GunContainer.h"
#include "game/armoury/GunShop3D.h"
#include "game/armoury/GunShopGame.h"
#include "game/armoury/GunShopUI.h"
#include "game/armoury/GunStats.h"
#include "game/core/ButtonCore.h"

namespace sr::content {

using eng::MeshBuilder;
using eng::Object;
using eng::vec2;
using eng::vec3;
using eng::World;

namespace {

// A world-space sign: a text plane readable by a viewer looking along the node's -Z.
eng::Text* SignText(World& w, const std::string& name, Object* parent, const vec3& pos, vec2 size, float font,
                    const std::string& text, uint32_t hex) {
  // The half turn makes the text face the node's +Z side, as the facades do. Callers place the
  // sign slightly in front of its board, such as 0.1 for a board 0.16 thick, so that the text is
  // not buried in it.
  Object* o = Node(w, name, parent, pos, {0, 180, 0});
  o->add<eng::Canvas>()->mode = eng::CanvasMode::Panel;
  Object* label = Node(w, "txt", o);
  label->add<eng::UiRect>()->sizeDelta = size;
  auto* t = label->add<eng::Text>();
  t->text = text;
  t->fontSize = font;
  t->color = eng::rgb(hex);
  t->outline = true;
  return t;
}

// Makes a tinted material that also gives off its own colour. Emission is the tint times strength,
// so 1.2 on the shop lamp is brighter than the plain colour and 0.9 on the showroom lamps is a
// little dimmer.
eng::MaterialPtr Glow(const std::string& name, uint32_t hex, float strength) {
  auto m = Tinted(name, hex);
  m->emission = eng::rgb(hex) * strength;
  return m;
}

// --- the buildings beside the road ---
// Both fronts face the building's +Z; x and z are the facade's centre and front plane, placed
// so the stop's camera pose looks straight at the door.
struct Front {
  // Depth runs back from z towards -Z, and height is measured up from kGround. ShellMesh and
  // BuildFront both read these values, so mesh and nodes move together when they change, but the
  // camera pose has to follow.
  float x, z, width, height, depth;
  uint32_t wall, trim, roof;
};
constexpr float kGround = -0.49f;  // the road's surface in the building's frame
constexpr Front kShopFront{-8.33f, -12.1f, 8.6f, 6.4f, 8.0f, 0xB0553E, 0xF0DCC0, 0x4A3648};
constexpr Front kSafeFront{-6.71f, -14.1f, 9.4f, 7.2f, 9.0f, 0x92A472, 0xD8C9A8, 0x3C3A44};

// Builds walls, roof, lot and windows into one mesh. The positions already contain f.x and f.z, so
// the node carrying the mesh must stay at its parent's origin. fortified swaps the window bars and
// awning for boards, sandbags and a lookout.
eng::MeshPtr ShellMesh(const Front& f, bool fortified) {
  MeshBuilder b(fortified ? "SafeHouseShell" : "GunShopShell");
  // Middle of the building from front to back: -12.1 - 8 / 2 = -16.1 for the shop.
  const float cz = f.z - f.depth * 0.5f;
  // The shutter and the door leaves are sized for this opening with numbers of their own, so a
  // change here also needs ShutterMesh, DoorLeafMesh and the door positions in BuildFront.
  const float doorW = 3.2f, doorH = 2.6f;
  // Walls around the door opening, so the room inside shows when the shutter is up.
  const float side = (f.width - doorW) * 0.5f;
  // On the shop each piece is (8.6 - 3.2) / 2 = 2.7 wide and centred 1.6 + 1.35 = 2.95 from the
  // middle. The wall is 0.3 thick and set back by 0.15, which puts its outer face exactly on f.z;
  // details at a small positive offset therefore stand out from it.
  for (float s : {-1.0f, 1.0f})
    b.color(f.wall).at({f.x + s * (doorW * 0.5f + side * 0.5f), kGround + f.height * 0.5f, f.z - 0.15f})
        .box({side, f.height, 0.3f});
  // Fills the space from the door up to the roof, 6.4 - 2.6 = 3.8 high on the shop.
  b.color(f.wall).at({f.x, kGround + doorH + (f.height - doorH) * 0.5f, f.z - 0.15f}).box({doorW, f.height - doorH, 0.3f});
  b.color(f.wall).at({f.x, kGround + f.height * 0.5f, f.z - f.depth}).box({f.width, f.height, 0.3f});
  for (float s : {-1.0f, 1.0f})
    b.color(f.wall).at({f.x + s * f.width * 0.5f, kGround + f.height * 0.5f, cz}).box({0.3f, f.height, f.depth});
  // Roof with a parapet and a trim band.
  b.color(f.roof).at({f.x, kGround + f.height + 0.15f, cz}).box({f.width + 0.4f, 0.3f, f.depth + 0.4f});
  b.color(f.trim).at({f.x, kGround + f.height - 0.2f, f.z + 0.05f}).box({f.width + 0.2f, 0.4f, 0.2f});
  b.color(f.trim).at({f.x, kGround + 0.2f, f.z + 0.02f}).box({f.width + 0.1f, 0.4f, 0.16f});
  // Door frame.
  for (float s : {-1.0f, 1.0f}) b.color(f.trim).at({f.x + s * (doorW * 0.5f + 0.12f), kGround + doorH * 0.5f, f.z + 0.05f}).box({0.24f, doorH, 0.2f});
  b.color(f.trim).at({f.x, kGround + doorH + 0.12f, f.z + 0.05f}).box({doorW + 0.48f, 0.24f, 0.2f});
  // The lot the building stands on, out to the road.
  b.color(fortified ? 0x6A6A5A : 0x7A6E72).at({f.x, kGround - 0.06f, cz + 4.0f}).box({f.width + 16.0f, 0.1f, f.depth + 16.0f});
  // The curb's top is level with kGround and the lot's top is 0.01 below it, so the lot does not
  // flicker against the road. The lot reaches 12 units ahead of the facade and 4 behind the back
  // wall.
  b.color(pal::kCurb).at({f.x, kGround - 0.02f, f.z + 1.6f}).box({f.width + 16.0f, 0.04f, 0.3f});
  // The room behind the door: floor and a warm back light.
  b.color(0x3A3040).at({f.x, kGround + 0.02f, cz}).box({f.width - 0.4f, 0.04f, f.depth - 0.4f});
  // Windows either side: lit panes behind bars, or boarded up on the safe house.
  for (float s : {-1.0f, 1.0f}) {
    // The same centre as the wall piece, so the window stays in the middle of it when the
    // building's width changes.
    const float wx = f.x + s * (doorW * 0.5f + side * 0.5f);
    const float wy = kGround + 2.0f;
    if (fortified) {
      b.color(pal::kWindowDark).at({wx, wy, f.z + 0.01f}).box({1.6f, 1.3f, 0.05f});
      for (int i = 0; i < 3; ++i)
        b.color(pal::kWood).at({wx, wy - 0.45f + 0.45f * static_cast<float>(i), f.z + 0.06f}, {0, 0, i == 1 ? 8.0f : -6.0f})
            .box({1.9f, 0.22f, 0.06f});
    } else {
      b.color(pal::kWindowLit).at({wx, wy, f.z + 0.01f}).box({1.7f, 1.4f, 0.05f});
      // Five bars from -0.7 to 0.7, starting just in front of the pane, whose face is at 0.035.
      for (int i = 0; i < 5; ++i)
        b.color(pal::kMetalDark).at({wx - 0.7f + 0.35f * static_cast<float>(i), wy, f.z + 0.07f}).box({0.06f, 1.5f, 0.06f});
    }
    // Upper floor windows.
    b.color(fortified ? pal::kWindowDark : pal::kWindowLit).at({wx, kGround + f.height - 1.6f, f.z + 0.01f}).box({1.3f, 1.0f, 0.05f});
  }
  // The first bag is centred 0.6 outside the door's edge, which keeps the way in free. The upper
  // row is shifted by 0.35, half the spacing of 0.7, so its bags lie over the joints of the row
  // below.
  if (fortified) {
    // Sandbags along the front and a rooftop lookout.
    for (float s : {-1.0f, 1.0f})
      for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 4; ++i)
          b.color(row == 0 ? 0xB8A27A : 0xA8925E)
              .at({f.x + s * (doorW * 0.5f + 0.6f + 0.7f * static_cast<float>(i) + 0.35f * static_cast<float>(row)),
                   kGround + 0.22f + 0.36f * static_cast<float>(row), f.z + 0.7f},
                  {0, 0, 90})
              .capsule(0.2f, 0.7f, 6, 1);
    b.color(pal::kWood).at({f.x + f.width * 0.3f, kGround + f.height + 1.1f, cz}).box({1.6f, 0.12f, 1.6f});
    // The legs run from 0.1 to 1.1 above the walls. The roof slab is 0.3 thick, so their feet are
    // sunk into it and no gap shows.
    for (float sx : {-0.7f, 0.7f})
      for (float sz : {-0.7f, 0.7f})
        b.color(pal::kWood).at({f.x + f.width * 0.3f + sx, kGround + f.height + 0.6f, cz + sz}).box({0.12f, 1.0f, 0.12f});
    b.color(0x5A7A4A).at({f.x - f.width * 0.25f, kGround + f.height + 0.9f, cz}, {0, 0, 0}).cylinder(0.04f, 1.5f, 4);
  } else {
    // Awning over the door.
    b.color(0x2E6E6A).at({f.x, kGround + doorH + 0.55f, f.z + 0.55f}, {-18, 0, 0}).box({doorW + 1.2f, 0.1f, 1.2f});
    // Six strips of 0.74 make 4.44, just enough to cover the awning's width of 3.2 + 1.2 = 4.4.
    for (int i = 0; i < 6; ++i)
      b.color(i % 2 ? 0xF0DCC0 : 0x2E6E6A)
          .at({f.x - (doorW + 1.2f) * 0.5f + 0.37f + 0.74f * static_cast<float>(i), kGround + doorH + 0.3f, f.z + 1.1f})
          .box({0.74f, 0.28f, 0.05f});
  }
  return b.build();
}

eng::MeshPtr ShutterMesh() {
  MeshBuilder b("Shutter");
  // Twelve slats at a pitch of 0.2167 add up to 2.6, the door's height, and each is 0.2 high,
  // which leaves a thin groove between them. The mesh is centred on its origin, so its node has to
  // sit at y = 1.3 for the bottom edge to meet the ground.
  for (int i = 0; i < 12; ++i)
    b.color(i % 2 ? 0x8A8E98 : 0x9EA2AC).at({0, -1.3f + 0.2167f * (static_cast<float>(i) + 0.5f), 0}).box({3.2f, 0.2f, 0.08f});
  b.color(0x5A5D6A).at({0, -1.25f, 0.05f}).box({0.5f, 0.08f, 0.06f});
  return b.build();
}

// A leaf is 1.55 wide, and BuildFront sets the pair at x = -0.8 and 0.8, which leaves 0.05 between
// them. At 2.5 high it needs y = 1.25 to stand on the ground.
eng::MeshPtr DoorLeafMesh(uint32_t frame) {
  MeshBuilder b("DoorLeaf");
  b.color(frame).at({0, 0, 0}).box({1.55f, 2.5f, 0.06f});
  b.color(0x9AC8E0).at({0, 0.25f, 0.04f}).box({1.25f, 1.7f, 0.02f});
  b.color(0xD8D8E0).at({0.6f, -0.1f, 0.07f}).box({0.06f, 0.35f, 0.06f});
  return b.build();
}

// The pistol takes the left end, so BuildFront shifts the label 0.35 to the right: at 3.6 wide it
// starts at x = -1.45.
eng::MeshPtr GunSignMesh() {
  MeshBuilder b("GunSign");
  b.color(0x1E1A2E).at({0, 0, 0}).bevelBox({4.6f, 1.1f, 0.16f}, 0.05f);
  b.color(0xFFC94A).at({0, 0, 0.09f}).box({4.4f, 0.06f, 0.02f});
  // A pistol silhouette at the left end.
  b.color(0xFF5A4A).at({-1.75f, 0.12f, 0.1f}).box({0.7f, 0.2f, 0.04f});
  b.color(0xFF5A4A).at({-1.95f, -0.12f, 0.1f}, {0, 0, -12}).box({0.18f, 0.4f, 0.04f});
  return b.build();
}

// Keeps the board size of GunSignMesh, because both boards hang at the same place and share one
// label offset.
eng::MeshPtr CrateSignMesh() {
  MeshBuilder b("SupplySign");
  b.color(0x2B3A2E).at({0, 0, 0}).bevelBox({4.6f, 1.1f, 0.16f}, 0.05f);
  b.color(0x8FD16B).at({0, 0, 0.09f}).box({4.4f, 0.06f, 0.02f});
  b.color(0xC89A5A).at({-1.8f, 0, 0.12f}).box({0.6f, 0.6f, 0.06f});
  b.color(0x7A5A3A).at({-1.8f, 0, 0.16f}, {0, 0, 45}).box({0.75f, 0.08f, 0.02f});
  return b.build();
}

// Builds one building with its door and signs, and keeps the parts in GunShopGame. The root stays
// at the origin and starts inactive, so it must be switched on before anything is seen.
Object* BuildFront(World& w, const char* name, const Front& f, bool safeHouse) {
  eng::World::BuildScope scope(w);
  Object* root = Node(w, name, nullptr);
  auto* shop = root->add<GunShopGame>();
  shop->isSafeHouse = safeHouse;
  // Both shells are built on the first call, whichever building it is for, and later copies share
  // them.
  static eng::MeshPtr shells[2] = {ShellMesh(kShopFront, false), ShellMesh(kSafeFront, true)};
  MeshNode(w, "shell", root, shells[safeHouse ? 1 : 0], SharedVertexLit());
  // A warm light spills from inside once the door is open.
  auto inside = Unlit("insideGlow", 0xFFB866);
  MeshNode(w, "inside", root, Cached([] {
             MeshBuilder b("InsideGlow");
             b.color(0xFFFFFF).box({3.0f, 2.5f, 0.05f});
             return b.build();
           }),
           inside, {f.x, kGround + 1.25f, f.z - 2.5f});
  // The door: two glass leaves behind a roll-up shutter (the shop), or a heavy door (the house).
  Object* doorFrame = Node(w, "doorway", root, {f.x, kGround, f.z + 0.02f});
  // This colour only chooses between the two meshes below. A new one has to go into the leaves
  // table as well, and the shop's also into the comparison in the loop, or the wrong leaf is
  // picked.
  const uint32_t leafColour = safeHouse ? 0x4A6A3A : 0x2E3448;
  static eng::MeshPtr leaves[2] = {DoorLeafMesh(0x2E3448), DoorLeafMesh(0x4A6A3A)};
  for (int i = 0; i < 2; ++i) {
    const float s = i == 0 ? -1.0f : 1.0f;
    shop->doors.emplace_back(MeshNode(w, "doorLeaf" + std::to_string(i), doorFrame, leaves[leafColour == 0x2E3448 ? 0 : 1],
                                      SharedVertexLit(), {s * 0.8f, 1.25f, -0.05f}));
  }
  // The safe house has no shutter but gets an empty node in the same place, so shop->door is set
  // for both buildings.
  if (!safeHouse)
    shop->door = MeshNode(w, "shutter", doorFrame, Cached([] { return ShutterMesh(); }), SharedVertexLit(), {0, 1.3f, 0.06f});
  else
    shop->door = Node(w, "door", doorFrame, {0, 1.3f, 0.06f});

  // Signs above the door: the gun shop's and the supplies' boards, and the name plate.
  Object* signs = Node(w, "signs", root, {f.x, kGround + f.height - 1.3f, f.z + 0.12f});
  // This board and the supplies board are made for both buildings, at the same spot; nothing here
  // hides either of them.
  Object* gunSign = MeshNode(w, "gunShopSign", signs, Cached([] { return GunSignMesh(); }), SharedVertexLit());
  SignText(w, "label", gunSign, {0.35f, 0, 0.1f}, {3.6f, 1.0f}, 0.72f, "GUN SHOP", 0xFFC94A);
  shop->gunShopSign = gunSign;
  Object* crateSign = MeshNode(w, "storageSign", signs, Cached([] { return CrateSignMesh(); }), SharedVertexLit());
  SignText(w, "label", crateSign, {0.35f, 0, 0.1f}, {3.6f, 1.0f}, 0.72f, "SUPPLIES", 0x8FD16B);
  shop->storageSign = crateSign;
  if (safeHouse) {
    // At 5.0 wide the board just fits between the upper windows, whose inner edges are 3.15 - 0.65
    // = 2.5 from the middle. Its slight tilt is part of the mesh, so the label on it stays level.
    Object* board = MeshNode(w, "safeSign", signs, Cached([] {
                               MeshBuilder b("SafeSign");
                               b.color(0xF0DCC0).at({0, 0, 0}, {0, 0, -2}).box({5.0f, 1.1f, 0.12f});
                               b.color(0x3A5A2A).at({0, 0, 0.07f}, {0, 0, -2}).box({4.8f, 0.9f, 0.02f});
                               for (float x : {-2.3f, 2.3f}) b.color(pal::kMetal).at({x, 0.3f, 0.1f}).sphere(0.07f, 5, 3);
                               return b.build();
                             }),
                             SharedVertexLit());
    shop->signTxt = SignText(w, "label", board, {0, 0, 0.1f}, {4.6f, 1.0f}, 0.7f, "SAFE HOUSE", 0xF0DCC0);
    shop->signObjects.emplace_back(board);
  } else {
    // A neon "OPEN" plate in the window.
    Object* neon = Node(w, "openSign", root, {f.x + 3.0f, kGround + 2.5f, f.z + 0.1f});
    MeshNode(w, "plate", neon, Cached([] {
               MeshBuilder b("OpenPlate");
               b.color(0x1E1A2E).box({1.3f, 0.5f, 0.05f});
               return b.build();
             }),
             SharedVertexLit());
    // signTxt is the neon plate's text here but the name board's on the safe house; signObjects
    // holds what belongs with it, for the shop the neon plate and the lamp.
    shop->signTxt = SignText(w, "label", neon, {0, 0, 0.05f}, {1.2f, 0.45f}, 0.36f, "OPEN", 0xFF5AA8);
    shop->signObjects.emplace_back(neon);
    Object* lamp = MeshNode(w, "lamp", root, Cached([] {
                              MeshBuilder b("ShopLamp");
                              b.color(0xFFFFFF).sphere(0.18f, 6, 4);
                              return b.build();
                            }),
                            Glow("shopLamp", 0xFFD77A, 1.2f), {f.x, kGround + 3.35f, f.z + 0.3f});
    shop->signObjects.emplace_back(lamp);
  }
  root->setActive(false);
  return root;
}

// --- the showroom ---
eng::MeshPtr ShowroomMesh() {
  // The room has no wall towards -Z, which leaves it open for the view in. In the floor, (i + j) %
  // 2 gives -1 for a negative odd sum, which still counts as true, so the checker pattern runs
  // unbroken through zero.
  MeshBuilder b("Showroom");
  // Floor tiles, walls and a counter; the camera looks in from the street pose.
  for (int i = -4; i < 4; ++i)
    for (int j = -4; j < 3; ++j)
      b.color((i + j) % 2 ? 0x4A3F5C : 0x554A68)
          .at({1.5f * (static_cast<float>(i) + 0.5f), -0.05f, -3.0f + 1.5f * static_cast<float>(j)})
          .box({1.5f, 0.1f, 1.5f});
  b.color(0x7A4A3E).at({0, 3.0f, 2.6f}).box({13.0f, 6.0f, 0.3f});
  for (float s : {-1.0f, 1.0f}) b.color(0x6A3E36).at({s * 6.4f, 3.0f, -3.0f}).box({0.3f, 6.0f, 11.0f});
  b.color(0x2E2436).at({0, 0.4f, 2.4f}).box({13.0f, 0.8f, 0.1f});
  // Racks of rifles on the back wall.
  for (int row = 0; row < 2; ++row) {
    const float y = 2.2f + 1.1f * static_cast<float>(row);
    b.color(pal::kWood).at({0, y - 0.25f, 2.3f}).box({9.0f, 0.12f, 0.35f});
    for (int i = 0; i < 9; ++i) {
      const float x = -4.0f + 1.0f * static_cast<float>(i);
      b.color(i % 3 == 0 ? 0x33343D : 0x2A2B33).at({x, y + 0.1f, 2.3f}, {0, 0, 12}).box({0.12f, 0.75f, 0.1f});
      b.color(pal::kWood).at({x - 0.08f, y - 0.15f, 2.3f}, {0, 0, 12}).box({0.16f, 0.28f, 0.12f});
    }
  }
  // The counter.
  b.color(0x5A3E2E).at({0, 0.55f, 0.2f}).bevelBox({5.0f, 1.1f, 0.9f}, 0.06f);
  // The glass lies right on the counter: its underside is at 1.12 - 0.02 = 1.1.
  b.color(0x9AC8E0).at({0, 1.12f, 0.2f}).box({4.8f, 0.04f, 0.8f});
  for (int i = 0; i < 4; ++i)
    b.color(0xC0C0C8).at({-1.8f + 1.2f * static_cast<float>(i), 0.95f, 0.1f}).box({0.5f, 0.12f, 0.2f});
  // Display stands for the two guns on offer.
  for (float s : {-1.0f, 1.0f}) {
    // Has to match the guns in BuildShowroom, which hang at x = 1.55 * 0.95 = 1.4725 and the same
    // z of -6.4.
    b.color(0x2B2440).at({s * 1.47f, 0.45f, -6.4f}).frustum(0.6f, 0.45f, 0.9f, 8);
    b.color(0xFFC94A).at({s * 1.47f, 0.92f, -6.4f}).cylinder(0.5f, 0.06f, 8);
  }
  // Ceiling lamps.
  for (float x : {-3.0f, 0.0f, 3.0f}) b.color(0x2E2436).at({x, 5.4f, -1.0f}).cylinder(0.05f, 1.2f, 4);
  return b.build();
}

// The origin is at floor level, so the scale of 1.6 in BuildShowroom makes the clerk grow upwards:
// the cap's top goes from 2.02 to about 3.23.
eng::MeshPtr ClerkMesh() {
  MeshBuilder b("Clerk");
  b.color(0x5A6A3A).at({0, 1.15f, 0}).bevelBox({0.6f, 0.72f, 0.34f}, 0.08f);   // vest
  b.color(0x3A3A44).at({0, 0.45f, 0}).bevelBox({0.5f, 0.8f, 0.3f}, 0.06f);
  b.color(pal::kSkin).at({0, 1.74f, 0}).bevelBox({0.34f, 0.38f, 0.34f}, 0.07f);
  b.color(0x6B4A3A).at({0, 1.62f, -0.17f}).bevelBox({0.3f, 0.16f, 0.06f}, 0.02f);  // beard
  b.color(0x2E3448).at({0, 1.96f, 0}).bevelBox({0.38f, 0.12f, 0.38f}, 0.04f);     // cap
  b.color(0x2E3448).at({0, 1.92f, -0.2f}).box({0.32f, 0.04f, 0.16f});
  b.color(pal::kBlack).at({-0.08f, 1.77f, -0.18f}).box({0.05f, 0.05f, 0.02f});
  b.color(pal::kBlack).at({0.08f, 1.77f, -0.18f}).box({0.05f, 0.05f, 0.02f});
  for (float s : {-1.0f, 1.0f}) b.color(pal::kSkin).at({s * 0.38f, 1.05f, -0.12f}, {50, 0, s * 10}).capsule(0.08f, 0.6f, 6, 1);
  return b.build();
}

Object* BuildShowroom(World& w) {
  eng::World::BuildScope scope(w);
  Object* root = Node(w, "GunShop3D", nullptr);
  auto* room = root->add<GunShop3D>();
  MeshNode(w, "room", root, Cached([] { return ShowroomMesh(); }), SharedVertexLit());
  // The shades are separate nodes because they need a glowing material. Their x and z repeat those
  // of the cords in ShowroomMesh, which end at 5.4 - 0.6 = 4.8; a shade reaches up to 4.825, so
  // the two meet.
  for (float x : {-3.0f, 0.0f, 3.0f})
    MeshNode(w, "lamp", root, Cached([] {
               MeshBuilder b("ShowroomLamp");
               b.color(0xFFFFFF).frustum(0.45f, 0.15f, 0.35f, 8);
               return b.build();
             }),
             Glow("showroomLamp", 0xFFE3A0, 0.9f), {x, 4.65f, -1.0f});
  MeshNode(w, "clerk", root, Cached([] { return ClerkMesh(); }), SharedVertexLit(), {0, 0, 1.1f}, {0, 180, 0},
           vec3(1.6f));
  const float side[2] = {-1.55f, 1.55f};
  // Pointers to the component's own references let one loop fill both sides: index 0 is the left
  // gun and burst, index 1 the right.
  eng::Ref<GunContainer>* slots[2] = {&room->gun0, &room->gun1};
  eng::Ref<eng::ParticleSystem>* bursts[2] = {&room->particleLeft, &room->particleRight};
  for (int i = 0; i < 2; ++i) {
    // The gun turns slowly on its stand, pointing across the room.
    // Each gun points in towards the counter and tips its muzzle up a little.
    Object* stand = Node(w, i == 0 ? "standLeft" : "standRight", root, {side[i] * 0.95f, 2.05f, -6.4f},
                         {-12, i == 0 ? 90.0f : -90.0f, 0}, vec3(3.4f));
    Object* models = BuildGunModels(w, stand);
    // Moves the grip back by half the gun's length of about 0.4, so its middle is over the stand.
    // The stand's scale applies too, making it 0.2 * 3.4 = 0.68 in the room.
    models->setLocalPosition(vec3(0, 0, -0.2f));
    *slots[i] = models->add<GunContainer>();
    Object* fx = Node(w, "burst", root, {side[i] * 0.95f, 2.0f, -6.4f});
    auto* ps = fx->add<eng::ParticleSystem>(eng::ParticlePreset::Confetti, eng::rgb(i == 0 ? 0xFFC94A : 0xB24BF3));
    ps->playOnAwake = false;
    *bursts[i] = ps;
  }
  root->setActive(false);
  return root;
}

// --- the screen ---
GunStats* StatBlock(World& w, Object* card, float y) {
  Object* o = ui::Rect(w, "stats", card, vec2(0, y), vec2(0.36f, 0.16f));
  // The plate takes no presses, so it cannot catch those meant for the card.
  ui::Fill(o, ui::kInk, 0.55f, 0.02f)->raycastTarget = false;
  auto* stats = o->add<GunStats>();
  const char* names[3] = {"POWER", "SPEED", "AMMO"};
  // Runs parallel to names, so the two arrays must keep the same order.
  eng::Ref<eng::Text>* labels[3] = {&stats->gunPowerTxt, &stats->gunSpeedTxt, &stats->gunAmmoTxt};
  for (int i = 0; i < 3; ++i) {
    const float ry = 0.05f - 0.05f * static_cast<float>(i);
    ui::Label(w, names[i], o, vec2(-0.09f, ry), vec2(0.16f, 0.045f), 0.03f, names[i], "B8B0D0")->alignment =
        eng::TextAlign::MiddleLeft;
    *labels[i] = ui::Label(w, std::string(names[i]) + "Value", o, vec2(0.08f, ry), vec2(0.18f, 0.045f), 0.032f, "-");
  }
  return stats;
}

// Builds one offer card; the stats block comes back through the reference parameter. rewarded
// chooses the colours, button id and caption, and which object serves as reward.
GunChooseBtn* Card(World& w, Object* parent, const char* name, vec2 pos, bool rewarded, GunStats*& stats) {
  // Cards are drawn at twice their size and shown at half scale, the scale their pulse rests at.
  Object* card = ui::Rect(w, name, parent, pos, vec2(0.4f, 0.62f));
  // At half scale the card covers 0.2 by 0.31. Cards centred at -0.11 and 0.11 are then 0.02
  // apart, and a rest scale above 0.55 would make them overlap.
  card->setLocalScale(GunShopUI::kRewardCardRest);
  ui::Fill(card, rewarded ? "3A2458" : ui::kPanel, 0.96f, 0.04f)->raycastTarget = false;
  ui::Shape(w, "rim", card, vec2(0, 0.29f), vec2(0.38f, 0.02f), rewarded ? ui::kReward : ui::kGold, 1, 0.01f);
  auto* btn = card->add<GunChooseBtn>();
  btn->nameTxt = ui::Label(w, "name", card, vec2(0, 0.23f), vec2(0.38f, 0.07f), 0.05f, "");
  stats = StatBlock(w, card, 0.07f);
  Object* hit = ui::Button(w, "buy", card, vec2(0, -0.2f), vec2(0.34f, 0.12f), rewarded ? "chooseGun1" : "chooseGun0",
                           "", rewarded ? ui::kReward : ui::kGo);
  btn->btnHit = hit->get<ButtonCore>();
  btn->priceTxt = ui::Label(w, "price", card, vec2(0, -0.09f), vec2(0.36f, 0.06f), 0.045f, "",
                            rewarded ? "B8B0D0" : ui::kGold);
  if (rewarded) {
    // Relies on ui::Button making its caption the second child; the BUY line below does the same.
    hit->child(1)->get<eng::Text>()->text = "FREE";
    btn->reward = ui::VideoBadge(w, hit, vec2(-0.12f, 0), 0.07f);
  } else {
    hit->child(1)->get<eng::Text>()->text = "BUY";
    btn->reward = ui::Shape(w, "reward", card, vec2(0.15f, 0.27f), vec2(0.05f), ui::kReward, 1, 0.015f)->object();
    // In place of the button when the gun is too dear.
    Object* noBuy = ui::Rect(w, "noBuy", card, vec2(0, -0.2f), vec2(0.34f, 0.12f));
    ui::Fill(noBuy, ui::kMuted, 1, 0.036f)->raycastTarget = false;
    ui::Label(w, "label", noBuy, vec2(0), vec2(0.32f, 0.1f), 0.04f, "NOT ENOUGH $", "D0D0D8");
    // Has the button's centre and size, so it takes up exactly the same place. On the rewarded
    // card noBuy stays unset.
    btn->noBuy = noBuy;
  }
  return btn;
}

}  // namespace

void RegisterGunShopTemplates() {
  // Makes repeated calls harmless: the templates are registered on the first one only.
  static bool done = false;
  if (done) return;
  done = true;
  eng::registerTemplate("GunShop", [](World& w) { return BuildFront(w, "GunShop", kShopFront, false); });
  eng::registerTemplate("SafeHouse", [](World& w) { return BuildFront(w, "SafeHouse", kSafeFront, true); });
  eng::registerTemplate("GunShop3D", [](World& w) { return BuildShowroom(w); });
}

GunShopUI* BuildGunShopScreen(World& w, Object* canvas) {
  Object* root = ui::Screen(w, canvas, "GunShopUI");
  auto* shop = root->add<GunShopUI>();
  shop->bkgd = ui::Cover(w, root);
  shop->bkgd->raycastTarget = false;

  // The clerk's bubble near the top, pointing down at the counter.
  Object* bubble = ui::Rect(w, "speech", root, vec2(0.02f, 0.3f), vec2(0.34f, 0.09f));
  ui::Fill(bubble, "FFFFFF", 0.97f, 0.03f)->raycastTarget = false;
  // A square turned by 45 degrees and centred on the bubble's lower edge, so its bottom corner
  // sticks out by about 0.021 as the pointer.
  Object* tail = ui::Rect(w, "tail", bubble, vec2(-0.06f, -0.045f), vec2(0.03f));
  tail->setLocalEulerAngles(vec3(0, 0, 45));
  ui::Fill(tail, "FFFFFF", 0.97f)->raycastTarget = false;
  // The text runs from x = -0.11 to 0.16 and the avatar from -0.17 to -0.11, so they meet without
  // overlapping.
  eng::Text* line = ui::Label(w, "txt", bubble, vec2(0.025f, 0), vec2(0.27f, 0.08f), 0.028f, "Best prices in town!", ui::kInk);
  line->outline = false;
  line->shadow = false;
  Object* avatar = ui::Rect(w, "shopClerk", bubble, vec2(-0.14f, 0), vec2(0.06f));
  ui::Fill(avatar, "F1C29B", 1, 0.03f)->raycastTarget = false;
  // Cap and beard repeat the colours used in ClerkMesh, so that portrait and figure look like the
  // same person; change them together.
  ui::Shape(w, "cap", avatar, vec2(0, 0.024f), vec2(0.064f, 0.02f), "2E3448", 1, 0.008f);
  ui::Shape(w, "beard", avatar, vec2(0, -0.02f), vec2(0.04f, 0.016f), "6B4A3A", 1, 0.006f);
  shop->speech = bubble;
  shop->shopClerk = avatar;

  ui::Label(w, "title", root, vec2(0.03f, 0.39f), vec2(0.36f, 0.06f), 0.05f, "GUN SHOP", ui::kGold);
  GunStats* s0 = nullptr;
  GunStats* s1 = nullptr;
  shop->gunBtn0 = Card(w, root, "gunBtn0", vec2(-0.11f, -0.27f), false, s0);
  shop->gunBtn1 = Card(w, root, "gunBtn1", vec2(0.11f, -0.27f), true, s1);
  shop->gunStats0 = s0;
  shop->gunStats1 = s1;
  // The button's top edge at -0.425 touches the bottom of the cards, -0.27 - 0.155 = -0.425, so
  // neither can grow without moving the other.
  shop->noThanksBtn = ui::Button(w, "noThanks", root, vec2(0, -0.45f), vec2(0.2f, 0.05f), "gunsNoThanks", "No thanks",
                                 ui::kMuted);
  shop->noThanksBtn->setActive(false);
  return shop;
}

}  // namespace sr::content
