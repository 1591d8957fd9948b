// Gun models: low-poly, flat-shaded, barrel along +Z, grip at the origin, about 0.5 long.
#include "content/guns/Guns.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "content/common/Build.h"
#include "engine/render/ParticleSystem.h"
#include "game/armoury/GunList.h"
#include "game/combat/Gun.h"

namespace sr::content {

namespace {

// Turns coloured primitives into the gun objects and the hands that hold them. A table pairs each
// gun id with the functions that draw it. BuildGunModel runs those functions through Mesh the
// first time an id is asked for, keeps the result in static arrays, and afterwards only makes new
// nodes around the shared meshes. It then hands the moving part, the flash and the laser beam to
// the GunBase on the gun's root. BuildGunModels repeats this for the whole table, and BuildHands
// caches its two meshes in the same way.
constexpr uint32_t kSteel = 0x4A4E5C;
constexpr uint32_t kDark = 0x25262E;
constexpr uint32_t kWoodC = 0x8A5634;
constexpr uint32_t kGold = 0xD8A848;

using Shape = std::function<void(eng::MeshBuilder&)>;

// Runs f on a fresh builder, so no colour or placement carries over from one mesh to the next. f
// must not be empty: calling an empty std::function throws.
eng::MeshPtr Mesh(const char* name, const Shape& f) {
  eng::MeshBuilder b(name);
  f(b);
  return b.build();
}

// The box is 0.13 high and centred at y -0.07, so its top sits just under the origin and the gun
// turns about the top of the grip. A positive tilt swings the lower end back, towards -Z.
void Grip(eng::MeshBuilder& b, uint32_t c, float tilt = 15) {
  b.color(c).at({0, -0.07f, -0.01f}, {tilt, 0, 0}).bevelBox({0.045f, 0.13f, 0.06f}, 0.012f);
}
// z0 is the rear end, not the centre. The cylinder is made upright, so the 90 degree turn lays it
// along Z, and half the length is added to bring its back to z0. The Tactical SG passes 0.14 and
// 0.34, so its barrel ends at 0.48, which is also its muzzleZ; change one and the other must
// follow.
void Barrel(eng::MeshBuilder& b, uint32_t c, float r, float len, float z0, float y = 0.02f) {
  b.color(c).at({0, y, z0 + len * 0.5f}, {90, 0, 0}).cylinder(r, len, 8);
}
// The height is fixed, so it suits bodies whose top is near 0.05, such as the SMG's box (centre
// 0.02, height 0.06).
void Sight(eng::MeshBuilder& b, float z) { b.color(kDark).at({0, 0.058f, z}).box({0.012f, 0.018f, 0.012f}); }

// One row of the table. Both shapes draw in the same gun space, so the moving part needs no offset
// of its own.
struct Model {
  const char* name;
  Shape body;      // the model's own mesh
  // Pass nullptr for none: BuildGunModel tests it before building a mesh or a node.
  Shape anim;      // the moving part (slide), or none
  float muzzleZ;   // where the flash comes from
  // Read only for the gun with kLaserID, as the colour of its beam; the other rows leave it 0.
  uint32_t accent;
};

// The position in this list is the gun id and must match GunList::guns, which supplies the node's
// name. A row too many fails to compile, but a row too few still compiles and leaves an empty body
// at the end, which throws when its mesh is built.
std::array<Model, 13> Models() {
  return {{
      {"Pistol",
       [](eng::MeshBuilder& b) {
         Grip(b, kDark);
         b.color(kSteel).at({0, 0.0f, 0.06f}).bevelBox({0.042f, 0.03f, 0.16f}, 0.008f);
         b.color(kDark).at({0, -0.035f, 0.03f}).box({0.01f, 0.02f, 0.04f});
       },
       [](eng::MeshBuilder& b) {
         // The slide's underside is at 0.013 and the frame's top at 0.015, so the two overlap a
         // little and no gap shows between them.
         b.color(0x6A6E7A).at({0, 0.03f, 0.065f}).bevelBox({0.046f, 0.034f, 0.18f}, 0.01f);
         Sight(b, 0.145f);
       },
       0.17f, 0},
      {"Launcher",
       [](eng::MeshBuilder& b) {
         Grip(b, kDark);
         b.color(0x5E6B3A).at({0, 0.04f, 0.12f}, {90, 0, 0}).cylinder(0.055f, 0.46f, 10);
         // The first radius is the rear end once turned along Z, so this ring widens forwards and
         // the next one widens backwards.
         b.color(0x3C4426).at({0, 0.04f, 0.36f}, {90, 0, 0}).frustum(0.055f, 0.068f, 0.05f, 10);
         b.color(0x3C4426).at({0, 0.04f, -0.11f}, {90, 0, 0}).frustum(0.07f, 0.055f, 0.05f, 10);
         b.color(kDark).at({0, 0.11f, 0.06f}).box({0.03f, 0.04f, 0.08f});
         // The tip of the loaded round reaches 0.41, just past the muzzle point at 0.4.
         b.color(0xD04A3A).at({0, 0.04f, 0.38f}, {90, 0, 0}).cone(0.04f, 0.06f, 8);
       },
       nullptr, 0.4f, 0},
      {"SMG",
       [](eng::MeshBuilder& b) {
         Grip(b, kDark);
         b.color(kSteel).at({0, 0.02f, 0.08f}).bevelBox({0.05f, 0.06f, 0.22f}, 0.01f);
         Barrel(b, kDark, 0.012f, 0.08f, 0.19f);
         b.color(kDark).at({0, -0.06f, 0.11f}).box({0.03f, 0.12f, 0.035f});
         b.color(kDark).at({0, 0.03f, -0.1f}).box({0.02f, 0.03f, 0.14f});
         Sight(b, 0.16f);
       },
       nullptr, 0.27f, 0},
      {"Tactical SG",
       [](eng::MeshBuilder& b) {
         Grip(b, kDark, 25);
         b.color(kSteel).at({0, 0.02f, 0.06f}).bevelBox({0.055f, 0.065f, 0.16f}, 0.01f);
         Barrel(b, kDark, 0.02f, 0.34f, 0.14f, 0.035f);
         b.color(0x3A3A42).at({0, -0.01f, 0.27f}, {90, 0, 0}).cylinder(0.022f, 0.18f, 8);
         b.color(kDark).at({0, -0.0f, -0.14f}).bevelBox({0.045f, 0.07f, 0.22f}, 0.015f);
       },
       nullptr, 0.48f, 0},
      {"Assault",
       [](eng::MeshBuilder& b) {
         Grip(b, kDark);
         b.color(0x3E4A3A).at({0, 0.02f, 0.1f}).bevelBox({0.05f, 0.07f, 0.3f}, 0.01f);
         Barrel(b, kDark, 0.012f, 0.16f, 0.25f);
         b.color(kDark).at({0, -0.07f, 0.1f}, {-12, 0, 0}).box({0.03f, 0.13f, 0.05f});
         b.color(kDark).at({0, 0.0f, -0.16f}).bevelBox({0.04f, 0.08f, 0.2f}, 0.015f);
         b.color(kDark).at({0, 0.075f, 0.06f}).box({0.03f, 0.03f, 0.08f});
       },
       nullptr, 0.41f, 0},
      {"Machine Gun",
       [](eng::MeshBuilder& b) {
         Grip(b, kDark);
         b.color(kSteel).at({0, 0.03f, 0.1f}).bevelBox({0.07f, 0.08f, 0.32f}, 0.012f);
         Barrel(b, kDark, 0.02f, 0.26f, 0.26f);
         b.color(0x6E5A2A).at({0.06f, 0.0f, 0.08f}).box({0.05f, 0.09f, 0.12f});
         b.color(kDark).at({0, -0.06f, 0.42f}, {20, 0, 0}).box({0.08f, 0.012f, 0.012f});
         b.color(kDark).at({0, 0.01f, -0.17f}).bevelBox({0.05f, 0.09f, 0.2f}, 0.015f);
       },
       nullptr, 0.52f, 0},
      {"Repeater",
       [](eng::MeshBuilder& b) {
         b.color(kWoodC).at({0, -0.04f, -0.02f}, {20, 0, 0}).bevelBox({0.04f, 0.1f, 0.05f}, 0.01f);
         b.color(kGold).at({0, 0.01f, 0.05f}).box({0.045f, 0.05f, 0.12f});
         Barrel(b, kDark, 0.013f, 0.42f, 0.1f, 0.025f);
         b.color(kWoodC).at({0, 0.0f, 0.24f}).box({0.035f, 0.035f, 0.22f});
         b.color(kWoodC).at({0, -0.01f, -0.17f}).bevelBox({0.04f, 0.07f, 0.22f}, 0.015f);
         b.color(kDark).at({0, -0.05f, 0.04f}).box({0.012f, 0.04f, 0.06f});
       },
       nullptr, 0.53f, 0},
      {"N-16",
       [](eng::MeshBuilder& b) {
         Grip(b, kDark);
         b.color(kDark).at({0, 0.02f, 0.1f}).bevelBox({0.05f, 0.065f, 0.3f}, 0.01f);
         Barrel(b, kDark, 0.011f, 0.2f, 0.25f);
         b.color(kDark).at({0, 0.085f, 0.06f}).box({0.02f, 0.025f, 0.14f});
         b.color(kDark).at({0, 0.075f, 0.22f}).box({0.01f, 0.04f, 0.01f});
         b.color(0x3A3A42).at({0, -0.07f, 0.1f}).box({0.03f, 0.12f, 0.045f});
         b.color(kDark).at({0, 0.0f, -0.17f}).bevelBox({0.045f, 0.07f, 0.22f}, 0.015f);
       },
       nullptr, 0.45f, 0},
      {"Rifle",
       [](eng::MeshBuilder& b) {
         b.color(kWoodC).at({0, -0.035f, -0.01f}, {20, 0, 0}).bevelBox({0.04f, 0.09f, 0.05f}, 0.01f);
         b.color(kWoodC).at({0, -0.0f, 0.12f}).bevelBox({0.045f, 0.045f, 0.3f}, 0.01f);
         Barrel(b, kDark, 0.012f, 0.3f, 0.2f, 0.025f);
         b.color(kDark).at({0, 0.07f, 0.08f}, {90, 0, 0}).cylinder(0.022f, 0.2f, 8);
         // Centred on the front end of the scope tube (0.08 + 0.1 = 0.18), so it overlaps the tube
         // and widens from its radius of 0.022.
         b.color(kDark).at({0, 0.07f, 0.18f}, {90, 0, 0}).frustum(0.022f, 0.03f, 0.03f, 8);
         b.color(kWoodC).at({0, -0.01f, -0.18f}).bevelBox({0.045f, 0.08f, 0.24f}, 0.015f);
       },
       nullptr, 0.5f, 0},
      {"Laser",
       [](eng::MeshBuilder& b) {
         Grip(b, 0x3A3250);
         b.color(0xE8E4F0).at({0, 0.03f, 0.08f}).bevelBox({0.07f, 0.08f, 0.24f}, 0.025f);
         b.color(0x7A4AE0).at({0, 0.03f, 0.22f}, {90, 0, 0}).frustum(0.04f, 0.02f, 0.08f, 8);
         // The strips' inner faces lie at 0.035, exactly the body's half width; a wider body would
         // swallow them.
         b.color(0x3AE8F0).at({0.04f, 0.04f, 0.08f}).box({0.01f, 0.03f, 0.16f});
         b.color(0x3AE8F0).at({-0.04f, 0.04f, 0.08f}).box({0.01f, 0.03f, 0.16f});
         b.color(0x3A3250).at({0, 0.085f, 0.04f}).bevelBox({0.03f, 0.03f, 0.1f}, 0.01f);
       },
       nullptr, 0.27f, 0x7AF0FF},
      {"Mini-Gun",
       [](eng::MeshBuilder& b) {
         b.color(kDark).at({0, -0.05f, -0.02f}).bevelBox({0.06f, 0.1f, 0.08f}, 0.015f);
         b.color(kSteel).at({0, 0.02f, 0.05f}, {90, 0, 0}).cylinder(0.065f, 0.12f, 10);
         for (int i = 0; i < 6; ++i) {
           const float a = static_cast<float>(i) * 1.0472f;
           Barrel(b, kDark, 0.012f, 0.36f, 0.1f, 0.02f + 0.04f * std::sin(a));
         }
         b.color(kSteel).at({0, 0.02f, 0.36f}, {90, 0, 0}).cylinder(0.06f, 0.03f, 10);
         b.color(0xC8A040).at({0.08f, -0.02f, 0.03f}).box({0.04f, 0.08f, 0.1f});
       },
       nullptr, 0.48f, 0},
      {"AK-57",
       [](eng::MeshBuilder& b) {
         Grip(b, kWoodC);
         b.color(kSteel).at({0, 0.02f, 0.08f}).bevelBox({0.05f, 0.06f, 0.26f}, 0.01f);
         Barrel(b, kDark, 0.011f, 0.2f, 0.22f, 0.03f);
         b.color(kWoodC).at({0, 0.0f, 0.27f}).bevelBox({0.045f, 0.04f, 0.12f}, 0.01f);
         // A curved magazine from three short boxes. Their centres drop 0.03 at a time while each
         // is 0.04 high, so they overlap; the tilt goes -12, -20, -28 as they move forward.
         for (int i = 0; i < 3; ++i)
           b.color(0x9A6A2A).at({0, -0.06f - 0.03f * static_cast<float>(i), 0.12f + 0.012f * static_cast<float>(i)},
                                {-12.0f - 8.0f * static_cast<float>(i), 0, 0})
               .box({0.03f, 0.04f, 0.045f});
         b.color(kWoodC).at({0, -0.01f, -0.16f}).bevelBox({0.045f, 0.07f, 0.22f}, 0.015f);
       },
       nullptr, 0.44f, 0},
      {"Kolt 45",
       [](eng::MeshBuilder& b) {
         Grip(b, kWoodC, 12);
         b.color(0xA8A8B0).at({0, 0.0f, 0.06f}).bevelBox({0.04f, 0.03f, 0.17f}, 0.008f);
         b.color(kDark).at({0, -0.035f, 0.03f}).box({0.01f, 0.02f, 0.04f});
       },
       [](eng::MeshBuilder& b) {
         b.color(0xC0C0C8).at({0, 0.03f, 0.065f}).bevelBox({0.044f, 0.032f, 0.19f}, 0.01f);
         Sight(b, 0.15f);
       },
       0.17f, 0},
  }};
}

}  // namespace

// id must be 0 to 12, as it indexes the arrays without a check. Each call makes new nodes, a new
// GunBase and a new flash; only the meshes are shared between copies of a gun.
eng::Object* BuildGunModel(eng::World& w, eng::Object* parent, int id) {
  static const std::array<Model, 13> models = Models();
  static std::array<eng::MeshPtr, 13> bodies, anims;
  const Model& m = models[static_cast<size_t>(id)];
  // The body stands for both meshes: they are built together, so a null entry in anims after this
  // means the gun has no moving part.
  if (!bodies[static_cast<size_t>(id)]) {
    bodies[static_cast<size_t>(id)] = Mesh(m.name, m.body);
    if (m.anim) anims[static_cast<size_t>(id)] = Mesh(m.name, m.anim);
  }
  eng::MaterialPtr mat = SharedVertexLit();
  eng::Object* root = Node(w, GunList::guns[static_cast<size_t>(id)]._name.data(), parent);
  root->add<eng::MeshRenderer>(bodies[static_cast<size_t>(id)], std::vector<eng::MaterialPtr>{mat, mat, mat});
  auto* base = root->add<GunBase>();
  base->id = id;
  // A child of the root, so it follows the gun yet can be moved against the body.
  if (anims[static_cast<size_t>(id)]) base->animObj0 = MeshNode(w, "slide", root, anims[static_cast<size_t>(id)], mat);
  // The flash and the laser beam both hang here, so muzzleZ places them together.
  eng::Object* muzzle = Node(w, "muzzle", root, {0, 0.025f, m.muzzleZ});
  auto* flash = muzzle->add<eng::ParticleSystem>(eng::ParticleSystem(eng::ParticlePreset::Sparks, eng::rgb(0xFFD27A)));
  // Without this the gun would flash as soon as it appears.
  flash->playOnAwake = false;
  flash->maxParticles = 16;
  flash->lifetime = {0.05f, 0.12f};
  flash->speed = {1.0f, 3.0f};
  // Replaces whatever pull the preset has, so sparks fly straight. At the top speed and lifetime
  // one covers 3.0 * 0.12 = 0.36 units.
  flash->acceleration = eng::vec3(0);
  base->particle = flash;
  // The table row at kLaserID has to be the one with an accent: a colour of 0 is black, and black
  // blended additively shows nothing.
  if (id == GunList::kLaserID) {
    static eng::MeshPtr beam = Mesh("LaserBeam", [](eng::MeshBuilder& b) {
      // Centred at 20 with a length of 40, so the beam starts at the muzzle and reaches 40 units
      // ahead rather than running back through the gun.
      b.color(eng::vec4(1)).at({0, 0, 20.0f}, {90, 0, 0}).cylinder(0.012f, 40.0f, 6);
    });
    auto glow = Unlit("laserBeam", m.accent, 0.85f);
    glow->blend = eng::BlendMode::Additive;
    eng::Object* laser = MeshNode(w, "laser", muzzle, beam, glow);
    // The beam starts hidden; GunBase receives the pointer to it below.
    laser->setActive(false);
    base->laser = laser;
    base->isLaser = true;
  }
  return root;
}

// Building in rising id order makes the child index equal the gun id, so any other node added
// under the container first would shift them. The guns are all left active; showing just one is up
// to the caller.
eng::Object* BuildGunModels(eng::World& w, eng::Object* parent) {
  eng::Object* c = Node(w, "gunContainer", parent);
  for (int id = 0; id < 13; ++id) BuildGunModel(w, c, id);
  return c;
}

// The four parts are siblings under parent, so moving a hand does not carry its sleeve along. Left
// and right share the same unmirrored meshes, and an edit to either mesh shows on both sides.
Hands BuildHands(eng::World& w, eng::Object* parent) {
  static eng::MeshPtr hand = Mesh("Hand", [](eng::MeshBuilder& b) {
    b.color(pal::kSkin).at({0, 0, 0}).bevelBox({0.06f, 0.07f, 0.08f}, 0.02f);
    // Fingers at x -0.022, -0.007, 0.008 and 0.023: a step of 0.015 against a width of 0.013
    // leaves a thin gap between them. Their backs reach slightly into the palm, which ends at z
    // 0.04.
    for (int i = 0; i < 4; ++i)
      b.color(pal::kSkin).at({-0.022f + 0.015f * static_cast<float>(i), 0.0f, 0.05f}).bevelBox({0.013f, 0.05f, 0.025f}, 0.005f);
    b.color(pal::kSkin).at({0.035f, 0.015f, 0.02f}, {0, 0, -30}).bevelBox({0.018f, 0.04f, 0.02f}, 0.006f);
  });
  static eng::MeshPtr sleeve = Mesh("Sleeve", [](eng::MeshBuilder& b) {
    // The arm runs back from z -0.01 to -0.31, keeping the origin at the wrist, so the angles
    // given to the node below swing the sleeve about the cuff.
    b.color(0x3E5A7A).at({0, 0, -0.16f}, {90, 0, 0}).frustum(0.045f, 0.055f, 0.3f, 8);
    b.color(0x2E4460).at({0, 0, -0.01f}, {90, 0, 0}).cylinder(0.048f, 0.03f, 8);
  });
  eng::MaterialPtr mat = SharedVertexLit();
  Hands h;
  // The 15 degrees match Grip's default tilt, so the hand leans with the grip.
  h.handRight = MeshNode(w, "handRight", parent, hand, mat, {0.0f, -0.06f, -0.02f}, {15, 0, 0});
  h.rightSleeve = MeshNode(w, "rightSleeve", parent, sleeve, mat, {0.0f, -0.08f, -0.06f}, {20, 0, 0});
  // The left hand sits 0.14 further forward than the right, under the front of the gun, and its
  // sleeve is turned 35 degrees to come in from the side.
  h.handLeft = MeshNode(w, "handLeft", parent, hand, mat, {-0.02f, -0.02f, 0.12f}, {0, 0, 25});
  h.leftSleeve = MeshNode(w, "leftSleeve", parent, sleeve, mat, {-0.07f, -0.05f, 0.08f}, {15, 35, 0});
  return h;
}

}  // namespace sr::content
