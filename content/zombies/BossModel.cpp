// "ZombieBoss": the giant on one skeleton with three bodies (a bruiser in a torn plaid shirt, a
// butcher in a bloody apron, a road worker in a hi-vis vest and hard hat), the dumpster beast
// that walks on zombie legs, the zombie in the giant's fist, glowing and googly eyes, the shout
// bubble, hit boxes, bursts, sounds and the treasure chest with a survivor inside.
//
// Units: the level scales the boss by 6, so 1 here is 6 in the street; the giant stands about
// 8 street units tall. It faces +z, down the street towards the player.
#include "content/zombies/BossModel.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "content/common/Build.h"
#include "content/zombies/ZombieRig.h"
#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/combat/TouchDragger.h"
#include "game/core/AudioSource.h"
#include "game/core/DelayDestroyer.h"
#include "game/enemies/Boss.h"
#include "game/enemies/ChunkSticker.h"
#include "game/enemies/TossedZombie.h"
#include "game/screens/Treasure.h"
#include "game/survivors/RunningMan.h"

namespace sr::content {

using eng::MeshBuilder;
using eng::Object;
using eng::vec3;
using eng::vec4;
using eng::World;

namespace {

// Only the boss root and the thrown zombie's root are given this layer here. The nodes that carry
// hit boxes are not, so a new box belongs on a node of its own, not on one of those roots.
constexpr int kIgnoreRay = eng::Physics::kIgnoreRaycastLayer;
// Nothing here scales the boss up; the constant only cancels the level's scale where a child is
// authored in street units. The thrown zombie's 1.3 / 6 shows as 1.3 in the street, and the
// chest's 1 / 6 as 1.
constexpr float kBossScale = 6.0f;

// --- colours: parts are painted in vertex colours divided by the body's tint, so the body
// shows as authored and its fragments come out in its skin ---
vec4 Over(uint32_t hex, uint32_t tint) {
  // The division undoes the tint the material multiplies in, so a part can never show brighter
  // than the tint in a channel. The bruiser's shirt red 0xB8 is above his skin's 0x8F, so it
  // clamps to 1 and shows as 0x8F, while its green and blue stay below the tint and survive. The
  // 0.01 floor keeps a zero tint channel from dividing by zero.
  const vec4 c = eng::rgb(hex), t = eng::rgb(tint);
  return vec4(std::min(1.0f, c.r / std::max(t.r, 0.01f)), std::min(1.0f, c.g / std::max(t.g, 0.01f)),
              std::min(1.0f, c.b / std::max(t.b, 0.01f)), 1);
}

// The skin is the material tint and the other colours pass through Over against it. The name goes
// into the mesh cache keys and the material name, so two looks with the same name would share one
// set of meshes; kind picks the extra geometry.
struct BossLook {
  const char* name;
  uint32_t skin, shirt, shirt2, pants, boots, accent;
  int kind;  // 0 bruiser, 1 butcher, 2 road worker
};
// The position in this table is the variation index. Entry 0 is the body left visible after
// building, and the loop in BuildZombieBoss runs over exactly these three.
constexpr BossLook kLooks[3] = {
    {"Bruiser", 0x8FC46A, 0xB83A3A, 0x5A1A26, 0x3E5A8A, 0x3A2A22, 0x2A2A2A, 0},
    {"Butcher", 0xA99CC4, 0xE8E2D4, 0xA0202E, 0x4A4038, 0x2E2630, 0xC8C8D0, 1},
    {"RoadWorker", 0x7EC8B8, 0xFF7A1A, 0xE8F0A0, 0x4E4860, 0x3A2E24, 0xF2C230, 2},
};

// Skeleton of the giant, in its rest pose.
constexpr float kHipY = 0.58f, kThigh = 0.3f, kShin = 0.27f;
// Bone lengths place both the joints and the meshes, so changing one moves the two together. For
// the legs, the hip at 0.58 less the thigh's 0.3 and the boot's lower face 0.3 below the knee puts
// the soles at -0.02, just under the root's ground level.
constexpr float kTorso = 0.28f, kUpperArm = 0.3f, kForeArm = 0.27f;
// Degrees about x, applied at the spine. Chest, head and arms inherit the lean, while the pelvis
// and legs hang from the hips and stay upright. The chest joint, 0.28 up the spine, ends up about
// 0.07 forward.
constexpr float kHunch = 14.0f;

// Returns the mesh stored under the key and runs the painter only when the key is new. A later
// call with the same key ignores its painter, so whatever changes the shape or colours has to be
// part of the key. Painters run before this returns, which is why they may capture the caller's
// locals by reference.
eng::MeshPtr Once(const std::string& key, const std::function<void(MeshBuilder&)>& f) {
  // The map is allocated once and not deleted, so the cached meshes stay held until the process
  // ends and every boss built later shares them.
  static std::map<std::string, eng::MeshPtr>* cache = new std::map<std::string, eng::MeshPtr>();
  auto it = cache->find(key);
  if (it != cache->end()) return it->second;
  MeshBuilder b(key);
  f(b);
  eng::MeshPtr m = b.build();
  cache->emplace(key, m);
  return m;
}

// Centre and size are in the bone's own space, so the box follows the bone as it is animated and
// grows with the boss: the head's 0.26 cube is 1.56 wide in the street. The hitter carries the
// boss pointer so that a hit on any bone can reach the one Boss.
void BossBox(Object* bone, Boss* boss, const vec3& centre, const vec3& size) {
  auto* c = bone->add<eng::BoxCollider>();
  c->center = centre;
  c->size = size;
  auto* h = bone->add<BoxHitter>();
  h->parentBoss = boss;
}

// Makes a separate child object for each clip, so several sounds of one boss do not share a
// source. Nothing is played here.
AudioSource* Sound(World& w, Object* parent, const char* name, const char* clip) {
  auto* a = w.create(name, parent)->add<AudioSource>();
  a->clip = clip;
  return a;
}

// One set of joints serves all three bodies: each body hangs its own meshes on the same bones, so
// a pose applied to a bone moves whichever body is visible.
struct Bones {
  Object *rig, *hips, *spine, *chest, *head, *armL, *armR, *foreL, *foreR, *handR, *thighL, *thighR, *shinL,
      *shinR;
};

// Each position is relative to its parent joint, so the parent has to exist first.
// AddBossAnimators later receives only the root objects, not this struct, so whatever it moves it
// must reach through the tree; take care when renaming or reparenting a joint.
Bones BuildSkeleton(World& w, Object* bossRoot) {
  Bones b{};
  b.rig = Node(w, "rig", bossRoot);
  b.hips = Node(w, "hips", b.rig, {0, kHipY, 0});
  b.spine = Node(w, "spine", b.hips, {0, 0.05f, 0}, {kHunch, 0, 0});
  b.chest = Node(w, "chest", b.spine, {0, kTorso, 0});
  b.head = Node(w, "head", b.chest, {0, 0.2f, 0.05f});
  // The shoulder joints lie 0.31 out, inside the 0.33 half width of the shoulder block, so the 0.1
  // ball at the top of the arm stays sunk in the torso and no gap opens as the arm swings.
  b.armL = Node(w, "armLeft", b.chest, {-0.31f, 0.12f, 0});
  b.armR = Node(w, "armRight", b.chest, {0.31f, 0.12f, 0});
  b.foreL = Node(w, "foreLeft", b.armL, {0, -kUpperArm, 0});
  b.foreR = Node(w, "foreRight", b.armR, {0, -kUpperArm, 0});
  // Only the right arm gets a hand joint, because the thrown zombie hangs from it. The fists
  // themselves belong to the forearm meshes.
  b.handR = Node(w, "handRight", b.foreR, {0, -kForeArm, 0.02f});
  b.thighL = Node(w, "thighLeft", b.hips, {-0.14f, 0, 0});
  b.thighR = Node(w, "thighRight", b.hips, {0.14f, 0, 0});
  b.shinL = Node(w, "shinLeft", b.thighL, {0, -kThigh, 0});
  b.shinR = Node(w, "shinRight", b.thighR, {0, -kThigh, 0});
  return b;
}

// One body: its pelvis on the variation object (a child of the hips), the rest on the bones.
Object* BuildVariation(World& w, Object* container, const Bones& b, int index) {
  // The variation object carries the pelvis mesh itself. The other ten meshes hang on the shared
  // bones, outside its subtree, so they are recorded in lists on the variation object for whoever
  // has to recolour or hide the whole body.
  const BossLook& l = kLooks[index];
  const std::string key = std::string("Boss") + l.name;
  const uint32_t t = l.skin;
  // White vertices leave the tint unchanged, so skin needs no division. The other colours depend
  // on this body's skin tone and cannot be reused for another body.
  const vec4 skin(1), shirt = Over(l.shirt, t), shirt2 = Over(l.shirt2, t), pants = Over(l.pants, t),
             boots = Over(l.boots, t), accent = Over(l.accent, t), dark = Over(0x2A1E26, t),
             teeth = Over(0xF0E6C8, t), wound = Over(0x8A2030, t), stitch = Over(0x3A2A2A, t);
  const eng::MaterialPtr body = Tinted("boss" + std::string(l.name), t);

  Object* v = Node(w, std::string("variation") + std::to_string(index), container);
  v->add<eng::MeshRenderer>(Once(key + "Pelvis",
                                 [&](MeshBuilder& m) {
                                   m.color(pants).at({0, 0, 0}).bevelBox({0.5f, 0.2f, 0.34f}, 0.06f);
                                   // The belt is 0.02 wider and deeper than the pelvis, so it
                                   // stands 0.01 proud on each side instead of sharing a surface
                                   // with it.
                                   m.color(l.kind == 2 ? shirt2 : dark).at({0, 0.09f, 0}).box({0.52f, 0.05f, 0.36f});
                                   if (l.kind == 1) {  // the apron's skirt
                                     m.color(shirt).at({0, -0.12f, 0.18f}).box({0.4f, 0.34f, 0.02f});
                                     m.color(shirt2).at({0.08f, -0.18f, 0.19f}).sphere(0.05f, 6, 4);
                                     m.color(shirt2).at({-0.1f, -0.05f, 0.19f}).sphere(0.035f, 6, 4);
                                   }
                                 }),
                            body);
  // The binder sits beside the pelvis renderer, and its list holds only the renderers of the other
  // parts. The pelvis is in neither list, so code that walks the lists has to handle it through
  // the variation object.
  auto* skinBinder = v->add<SkinBinder>();
  auto* parts = v->add<BodyParts>();
  // Parts go through this helper so that each is entered both as a renderer, for the skin, and as
  // an object, for showing and hiding. A mesh added directly to a bone would stay visible when the
  // giant changes bodies.
  auto part = [&](const char* name, Object* bone, eng::MeshPtr mesh) {
    Object* o = MeshNode(w, name, bone, std::move(mesh), body);
    skinBinder->parts.emplace_back(o->get<eng::MeshRenderer>());
    parts->parts.emplace_back(o);
    return o;
  };

  part("torso", b.spine, Once(key + "Torso", [&](MeshBuilder& m) {
         // A barrel chest over a belly, shoulders wider than the hips.
         m.color(shirt).at({0, 0.1f, 0.01f}).bevelBox({0.5f, 0.26f, 0.38f}, 0.1f);
         m.color(shirt).at({0, 0.28f, 0}).bevelBox({0.66f, 0.2f, 0.36f}, 0.09f);
         // The neck belongs to the torso mesh and ends at 0.45 above the spine joint. The head
         // joint is at 0.48 and its jaw reaches down to 0.435, so the two overlap by 0.015 and
         // hide the seam.
         m.color(skin).at({0, 0.4f, 0.03f}).cylinder(0.09f, 0.1f, 8);  // neck
         if (l.kind == 0) {
           for (int i = 0; i < 5; ++i)  // plaid stripes and a torn belly
             m.color(shirt2).at({-0.24f + 0.12f * static_cast<float>(i), 0.2f, 0.185f}).box({0.035f, 0.42f, 0.02f});
           m.color(shirt2).at({0, 0.3f, 0.185f}).box({0.62f, 0.035f, 0.02f});
           // The layers step forward so that each covers the last: the belly's front is at z 0.20,
           // the bare patch reaches 0.21 and the wound 0.215.
           m.color(skin).at({0.06f, 0.02f, 0.19f}).bevelBox({0.26f, 0.12f, 0.04f}, 0.03f);
           m.color(wound).at({0.1f, 0.04f, 0.21f}).box({0.09f, 0.02f, 0.01f});
         } else if (l.kind == 1) {
           m.color(shirt2).at({0.1f, 0.25f, 0.19f}).sphere(0.06f, 6, 4);
           m.color(shirt2).at({-0.14f, 0.1f, 0.19f}).sphere(0.045f, 6, 4);
           m.color(shirt2).at({0.02f, 0.02f, 0.2f}).sphere(0.035f, 6, 4);
           m.color(dark).at({0, 0.33f, 0.19f}).box({0.36f, 0.025f, 0.02f});  // apron strap
         } else {
           for (float y : {0.08f, 0.24f}) m.color(shirt2).at({0, y, 0.19f}).box({0.5f, 0.04f, 0.02f});
           m.color(shirt2).at({-0.16f, 0.2f, 0.19f}).box({0.04f, 0.3f, 0.02f});
           m.color(shirt2).at({0.16f, 0.2f, 0.19f}).box({0.04f, 0.3f, 0.02f});
           m.color(dark).at({0, 0.36f, 0.12f}).box({0.3f, 0.06f, 0.1f});
         }
       }));
  part("headMesh", b.head, Once(key + "Head", [&](MeshBuilder& m) {
         m.color(skin).at({0, 0.1f, 0}).bevelBox({0.22f, 0.2f, 0.21f}, 0.06f);
         m.color(skin).at({0, 0.0f, 0.04f}).bevelBox({0.2f, 0.09f, 0.16f}, 0.03f);  // underbite jaw
         // Five teeth from x -0.07 to 0.07 in steps of 0.035; the half turn points their tips
         // down.
         for (int i = -2; i <= 2; ++i)
           m.color(teeth).at({0.035f * static_cast<float>(i), 0.05f, 0.115f}, {0, 0, 180}).cone(0.012f, 0.03f, 4);
         m.color(dark).at({0, 0.15f, 0.105f}).box({0.16f, 0.025f, 0.02f});  // brow
         for (float s : {-1.0f, 1.0f}) m.color(skin).at({s * 0.115f, 0.1f, 0}).sphere(0.03f, 6, 4);  // ears
         if (l.kind == 0) {
           m.color(stitch).at({0.03f, 0.2f, 0.03f}, {0, 30, 0}).box({0.12f, 0.012f, 0.012f});
           for (int i = 0; i < 4; ++i)
             m.color(stitch).at({-0.015f + 0.025f * static_cast<float>(i), 0.2f, 0.03f + 0.014f * static_cast<float>(i)}, {0, 30, 0}).box({0.006f, 0.014f, 0.03f});
         } else if (l.kind == 1) {
           // A little larger than the 0.22 by 0.21 skull, so the cloth wraps round the outside
           // rather than sinking into the head.
           m.color(shirt2).at({0, 0.19f, 0}).bevelBox({0.235f, 0.05f, 0.225f}, 0.02f);  // bandana
           m.color(shirt2).at({0, 0.18f, -0.13f}, {30, 0, 0}).cone(0.03f, 0.07f, 4);
         } else {
           m.color(accent).at({0, 0.21f, 0}).frustum(0.15f, 0.1f, 0.08f, 10);  // hard hat
           m.color(accent).at({0, 0.19f, 0.03f}).cylinder(0.17f, 0.015f, 12);
           m.color(shirt2).at({0, 0.26f, 0}).box({0.03f, 0.02f, 0.2f});
         }
       }));
  // Left and right use different keys because the bruiser's right sleeve is torn off. With one key
  // the cache would give the right arm whichever mesh was built first, and the bare arm would be
  // lost.
  auto arm = [&](const char* name, Object* bone, bool right) {
    part(name, bone, Once(key + (right ? "ArmR" : "ArmL"), [&](MeshBuilder& m) {
           const bool torn = l.kind == 0 && right;
           // The capsule is centred halfway down the bone and is 0.1 longer than it, so it runs
           // past both shoulder and elbow and keeps the joint covered when the arm bends.
           m.color(torn ? skin : shirt).at({0, -kUpperArm * 0.5f, 0}).capsule(0.085f, kUpperArm + 0.1f, 8, 2);
           m.color(l.kind == 2 ? shirt2 : shirt).at({0, 0.0f, 0}).sphere(0.1f, 8, 5);
           if (torn) m.color(wound).at({0.05f, -0.15f, 0.06f}).box({0.03f, 0.08f, 0.02f});
         }));
  };
  arm("upper", b.armL, false);
  arm("upper", b.armR, true);
  // Both forearms use one key: the first pass builds the mesh and the second reuses it, so
  // anything added here shows on both sides. The thighs and shins work the same way.
  for (Object* fore : {b.foreL, b.foreR})
    part("fore", fore, Once(key + "Fore", [&](MeshBuilder& m) {
           m.color(skin).at({0, -kForeArm * 0.5f, 0}).capsule(0.075f, kForeArm + 0.06f, 8, 2);
           m.color(skin).at({0, -kForeArm - 0.03f, 0.01f}).bevelBox({0.13f, 0.12f, 0.11f}, 0.04f);  // fist
           for (int i = 0; i < 4; ++i)
             m.color(teeth).at({-0.045f + 0.03f * static_cast<float>(i), -kForeArm - 0.095f, 0.04f}, {180, 0, 0}).cone(0.01f, 0.03f, 4);
           if (l.kind == 1) m.color(accent).at({0, -kForeArm * 0.2f, 0}).cylinder(0.08f, 0.03f, 8);  // a steel cuff
         }));
  for (Object* th : {b.thighL, b.thighR})
    part("thigh", th, Once(key + "Thigh", [&](MeshBuilder& m) {
           m.color(pants).at({0, -kThigh * 0.5f, 0}).capsule(0.1f, kThigh + 0.12f, 8, 2);
           if (l.kind == 0) m.color(skin).at({0.04f, -kThigh * 0.7f, 0.08f}).box({0.07f, 0.05f, 0.03f});  // a hole
         }));
  for (Object* sh : {b.shinL, b.shinR})
    part("shin", sh, Once(key + "Shin", [&](MeshBuilder& m) {
           m.color(pants).at({0, -kShin * 0.5f, 0}).capsule(0.085f, kShin + 0.08f, 8, 2);
           // The boot is 0.3 long but centred only 0.05 ahead of the shin, so the toe reaches z
           // 0.2 and the heel -0.1, which makes the foot point the way the giant faces.
           m.color(boots).at({0, -kShin + 0.02f, 0.05f}).bevelBox({0.17f, 0.1f, 0.3f}, 0.04f);
           if (l.kind == 2) m.color(shirt2).at({0, -kShin * 0.45f, 0}).cylinder(0.09f, 0.03f, 8);
         }));
  // Hidden bodies keep their parts hidden until they are worn.
  if (index != 0) {
    // Switching off the variation object hides only the pelvis. The remaining parts live under the
    // bones, so each has to be switched off as well, or three bodies would be drawn over one
    // another. This runs last, once the list is complete.
    v->setActive(false);
    for (auto& p : parts->parts) p->setActive(false);
  }
  return v;
}

// The zombie in the giant's fist, thrown at the player: arms and legs flung out.
Object* BuildTossed(World& w, Object* hand) {
  constexpr uint32_t kSkin = 0xB9DC9A;
  // The half turn about x hangs the zombie head down from the fist, with its face turned to the
  // back of the hand. Everything below is authored upright in the zombie's own frame, so its +y
  // points down the hand.
  Object* root = Node(w, "handZombieRef", hand, {0, -0.09f, 0.05f}, {180, 0, 0}, vec3(1.3f / kBossScale));
  root->layer = kIgnoreRay;
  auto* tz = root->add<TossedZombie>();
  Object* geom = MeshNode(w, "geom", root, Once("TossedBody", [&](MeshBuilder& m) {
                            const vec4 skin(1), shirt = Over(0x6E9ED6, kSkin), pants = Over(0x6A5E8A, kSkin),
                                       hair = Over(0x3A2E2A, kSkin), mouth = Over(0x8A3030, kSkin);
                            m.color(shirt).at({0, 0.1f, 0}).bevelBox({0.5f, 0.6f, 0.3f}, 0.08f);
                            m.color(skin).at({0, 0.6f, 0}).bevelBox({0.34f, 0.34f, 0.32f}, 0.07f);
                            m.color(hair).at({0, 0.79f, -0.02f}).bevelBox({0.35f, 0.08f, 0.32f}, 0.03f);
                            m.color(mouth).at({0, 0.52f, 0.16f}).bevelBox({0.16f, 0.08f, 0.02f}, 0.01f);
                            // Arms up and out, legs kicking.
                            for (float s : {-1.0f, 1.0f}) {
                              m.color(shirt).at({s * 0.38f, 0.4f, 0}, {0, 0, s * 40}).capsule(0.09f, 0.38f, 6, 1);
                              m.color(skin).at({s * 0.56f, 0.62f, 0.04f}, {0, 0, s * 25}).capsule(0.08f, 0.34f, 6, 1);
                              m.color(pants).at({s * 0.16f, -0.38f, 0.05f}, {s * 15 - 20, 0, s * 20}).capsule(0.1f, 0.5f, 6, 1);
                              m.color(Over(0x2A2430, kSkin)).at({s * 0.26f, -0.64f, 0.14f}).bevelBox({0.14f, 0.1f, 0.24f}, 0.03f);
                            }
                          }),
                          Tinted("tossedBody", kSkin));
  // The eyes, effects and marker are siblings of this mesh, not its children, so hiding the
  // geometry alone leaves them in place.
  tz->geom = geom;
  MeshNode(w, "eyes", root, Once("TossedEyes", [](MeshBuilder& m) {
             for (float s : {-1.0f, 1.0f}) m.color(vec4(1)).at({s * 0.07f, 0.64f, 0.165f}).box({0.07f, 0.05f, 0.02f});
           }),
           Unlit("tossedEyes", 0xFFE066));
  // Boxes for the gun: auto-aim prefers the thrown zombie over the giant.
  Object* bodyBox = Node(w, "bodyBox", root, {0, 0.1f, 0});
  // The body box covers y -0.55 to 0.75 and the head box below covers 0.41 to 0.83, so the two
  // overlap around the neck. Both are in zombie units, worth 1.3 in the street.
  auto* bc = bodyBox->add<eng::BoxCollider>();
  bc->size = {1.0f, 1.3f, 0.6f};
  auto* bh = bodyBox->add<BoxHitter>();
  // These hitters name the thrown zombie and not the boss, so the target of a hit is the zombie
  // even though it hangs from the giant's skeleton.
  bh->parentTossed = tz;
  bh->isPriority = true;
  Object* headBox = Node(w, "headBox", root, {0, 0.62f, 0});
  auto* hc = headBox->add<eng::BoxCollider>();
  hc->size = vec3(0.42f);
  auto* hh = headBox->add<BoxHitter>();
  hh->parentTossed = tz;
  hh->isHead = true;
  hh->isPriority = true;

  Object* fx = Node(w, "explode", root, {0, 0.2f, 0}, {0, 0, 0}, vec3(1.5f));
  auto* ps = fx->add<eng::ParticleSystem>(eng::ParticleSystem(eng::ParticlePreset::Burst, eng::rgb(0x8EE06A)));
  // The effect must wait for the zombie to burst; left to play on awake, it would go off as soon
  // as its object became active.
  ps->playOnAwake = false;
  ps->palette = {eng::rgb(0x8EE06A), eng::rgb(0xB0233A), eng::rgb(0xFFE07A)};
  // Each pair is a time and a count: all 40 particles leave at once.
  ps->bursts = {{0, 40}};
  fx->add<DelayDestroyer>();
  tz->explode = ps;

  // The target marker: a red ring with four ticks round the falling zombie.
  Object* target = MeshNode(w, "tossTarget", root, Once("TossTarget", [](MeshBuilder& m) {
                              // Sixteen steps of 0.3927 radians, a sixteenth of a turn, close the
                              // ring. Each box is turned by its own angle, converted to degrees,
                              // so its 0.36 side lies along the circle; at radius 0.95 the spacing
                              // is about 0.37, which leaves only hairline gaps.
                              for (int i = 0; i < 16; ++i) {
                                const float a = static_cast<float>(i) * 0.3927f;
                                m.color(vec4(1)).at({0.95f * std::cos(a), 0.95f * std::sin(a), 0}, {0, 0, a * 57.2958f})
                                    .box({0.08f, 0.36f, 0.04f});
                              }
                              // Quarter turns, with the long side pointing outwards: a tick spans
                              // radius 1.05 to 1.45, clear of the ring, whose outer edge is at
                              // about 0.99.
                              for (int i = 0; i < 4; ++i) {
                                const float a = static_cast<float>(i) * 1.5708f;
                                m.color(vec4(1)).at({1.25f * std::cos(a), 1.25f * std::sin(a), 0}, {0, 0, a * 57.2958f})
                                    .box({0.4f, 0.08f, 0.04f});
                              }
                            }),
                            Unlit("tossTarget", 0xFF3A3A, 0.85f), {0, 0.2f, 0}, {180, 0, 0});
  // Kept off while the zombie is still in the fist. The marker's own half turn about x cancels
  // that of the root.
  target->setActive(false);
  tz->tossTarget = target;
  Object* pop = w.create("sfxPop", root);
  tz->sfxPop = pop->add<AudioSource>();
  tz->sfxPop->clip = "tossed_pop";
  pop->add<DelayDestroyer>();
  // Switched off last, after all its children are wired, so an idle giant has an empty hand and no
  // extra boxes to hit.
  root->setActive(false);
  return root;
}

// Eyes shared by the three bodies: glowing slits, and the googly pair of the final shot.
void BuildEyes(World& w, Object* head, Boss& boss) {
  // The eyes hang on the head bone and not on a body's head mesh, so changing bodies neither hides
  // nor duplicates them. Their front is at z 0.112, just ahead of the skull's 0.105.
  boss.regularEyes = MeshNode(w, "regularEyes", head, Once("BossEyes", [](MeshBuilder& m) {
                                for (float s : {-1.0f, 1.0f})
                                  m.color(vec4(1)).at({s * 0.05f, 0.115f, 0.107f}, {0, 0, s * -12}).box({0.055f, 0.025f, 0.01f});
                              }),
                              Unlit("bossEyes", 0xFFE84A));
  // An empty parent groups whites and pupils so that one switch shows or hides the pair.
  Object* googly = Node(w, "googlyEyes", head);
  MeshNode(w, "whites", googly, Once("GooglyWhites", [](MeshBuilder& m) {
             m.color(vec4(1)).at({-0.055f, 0.12f, 0.11f}).sphere(0.05f, 10, 8);
             m.color(vec4(1)).at({0.06f, 0.125f, 0.11f}).sphere(0.042f, 10, 8);
           }),
           Unlit("googlyWhite", 0xFFFFFF));
  // The pupils sit further forward than the whites: the larger white ends at z 0.16 and its pupil
  // at 0.175, so the pupil pokes through. The uneven sizes and offsets give the crossed look.
  MeshNode(w, "pupils", googly, Once("GooglyPupils", [](MeshBuilder& m) {
             m.color(vec4(1)).at({-0.045f, 0.105f, 0.155f}).sphere(0.02f, 8, 6);
             m.color(vec4(1)).at({0.07f, 0.14f, 0.148f}).sphere(0.016f, 8, 6);
           }),
           Unlit("googlyPupil", 0x101018));
  googly->setActive(false);
  boss.googlyEyes = googly;
}

// The shout over the boss: a bubble on a canvas of its own in the street, high enough for
// either body.
void BuildShout(World& w, Object* root, Boss& boss) {
  // A canvas draws its face towards its own -z: turned round, it reads from the street.
  Object* bubble = Node(w, "bossSpeech", root, {0.2f, 1.72f, 0.2f}, {0, 180, 0}, vec3(0.7f));
  // Sizes on this canvas are in its own small units, not pixels. With the bubble's scale of 0.7
  // and the level's 6, the 0.46 wide back is about 1.9 across in the street; the font size follows
  // the same scale.
  auto* canvas = bubble->add<eng::Canvas>();
  canvas->mode = eng::CanvasMode::Panel;
  canvas->sortOrder = 3;
  Object* back = Node(w, "back", bubble);
  back->add<eng::UiRect>()->sizeDelta = {0.46f, 0.18f};
  auto* img = back->add<eng::Image>();
  img->color = eng::rgb(0xFFFFFF);
  img->cornerRadius = 0.07f;
  img->raycastTarget = false;
  // A square turned by 45 degrees and centred on the bubble's lower edge, at half of 0.18. Its
  // upper half vanishes into the white back and the lower half sticks out by about 0.04 as the
  // pointer.
  Object* tail = Node(w, "tail", bubble, {0.1f, -0.09f, 0}, {0, 0, 45});
  tail->add<eng::UiRect>()->sizeDelta = {0.06f, 0.06f};
  auto* timg = tail->add<eng::Image>();
  timg->color = eng::rgb(0xFFFFFF);
  timg->raycastTarget = false;
  Object* label = Node(w, "bossTxt", bubble);
  label->add<eng::UiRect>()->sizeDelta = {0.44f, 0.16f};
  auto* txt = label->add<eng::Text>();
  txt->fontSize = 0.12f;
  txt->color = eng::rgb(0xE8243A);
  txt->outline = false;
  // No wording is set here; the boss gets the text object and the bubble separately, one to fill
  // and one to show.
  boss.bossTxt = txt;
  bubble->setActive(false);
  boss.bossSpeech = bubble;
}

// The dumpster beast: a green bin on zombie legs, its lid a jaw, eyes glowing in the dark gap.
struct AmongBones {
  Object *rig, *hips, *body, *lid, *armL, *armR, *foreL, *foreR, *thighL, *thighR, *shinL, *shinR;
};

// Follows the giant's pattern of joints first and meshes after, but with a single body. There is
// no list for hiding parts, since switching off amongRoot takes the whole beast with it. The
// joints and boxes stay under that root and must not be moved out of it.
AmongBones BuildAmong(World& w, Object* amongRoot, Boss& boss) {
  constexpr uint32_t kTint = 0x4E9A5E;  // the bin's green; its fragments come out in it
  const vec4 green(1), rib = Over(0x2F6A3E, kTint), rust = Over(0xA0582E, kTint), dark = Over(0x100C12, kTint),
             bag = Over(0x26262E, kTint), peel = Over(0xE8D040, kTint), metal = Over(0x6A6E78, kTint),
             skin = Over(0xA8C890, kTint), jeans = Over(0x4A4A6A, kTint), shoe = Over(0x2A2430, kTint);
  const eng::MaterialPtr body = Tinted("amongBody", kTint);
  AmongBones b{};
  b.rig = Node(w, "amongRig", amongRoot);
  b.hips = Node(w, "hips", b.rig, {0, 0.3f, 0});
  b.body = Node(w, "body", b.hips, {0, 0.02f, 0});
  // The pivot is on the bin's back edge, half of its 0.62 depth behind the centre. The lid mesh is
  // built forward from there, so turning this joint about x swings the front up and down like a
  // jaw.
  b.lid = Node(w, "lid", b.body, {0, 0.64f, -0.31f});
  b.armL = Node(w, "armLeft", b.body, {-0.49f, 0.44f, 0.06f});
  b.armR = Node(w, "armRight", b.body, {0.49f, 0.44f, 0.06f});
  b.foreL = Node(w, "foreLeft", b.armL, {0, -0.26f, 0});
  b.foreR = Node(w, "foreRight", b.armR, {0, -0.26f, 0});
  b.thighL = Node(w, "thighLeft", b.hips, {-0.2f, 0, 0});
  b.thighR = Node(w, "thighRight", b.hips, {0.2f, 0, 0});
  b.shinL = Node(w, "shinLeft", b.thighL, {0, -0.15f, 0});
  b.shinR = Node(w, "shinRight", b.thighR, {0, -0.15f, 0});

  Object* geom = MeshNode(w, "amongGeom", b.body, Once("AmongBin", [&](MeshBuilder& m) {
                            m.color(green).at({0, 0.32f, 0}).bevelBox({0.92f, 0.62f, 0.62f}, 0.04f);
                            m.color(dark).at({0, 0.64f, 0.02f}).box({0.84f, 0.03f, 0.54f});  // the dark inside
                            for (float x : {-0.3f, 0.0f, 0.3f})
                              m.color(rib).at({x, 0.32f, 0.315f}).box({0.05f, 0.56f, 0.02f});
                            m.color(rib).at({0, 0.6f, 0}).box({0.96f, 0.05f, 0.66f});
                            m.color(rust).at({0.25f, 0.12f, 0.316f}).box({0.16f, 0.1f, 0.01f});
                            m.color(rust).at({-0.36f, 0.46f, 0.316f}).box({0.08f, 0.14f, 0.01f});
                            m.color(metal).at({0.47f, 0.5f, 0}).box({0.04f, 0.05f, 0.4f});  // side handles
                            m.color(metal).at({-0.47f, 0.5f, 0}).box({0.04f, 0.05f, 0.4f});
                            // Four castors, one near each corner. The quarter turn about z lays
                            // each cylinder's axis across the bin, so the wheels face forwards.
                            for (float x : {-0.36f, 0.36f})
                              for (float z : {-0.24f, 0.24f}) m.color(shoe).at({x, 0.0f, z}, {0, 0, 90}).cylinder(0.05f, 0.04f, 8);
                            m.color(bag).at({-0.28f, 0.68f, 0.12f}).sphere(0.16f, 8, 6);
                            m.color(bag).at({-0.16f, 0.76f, 0.16f}).cone(0.04f, 0.1f, 5);
                            m.color(peel).at({0.24f, 0.68f, 0.2f}, {0, 0, 60}).capsule(0.025f, 0.16f, 5, 1);
                          }),
                          body);
  // The binder sits on the bin mesh and lists the lid and limb renderers; as with the giant, its
  // own renderer is not in the list.
  auto* binder = geom->add<SkinBinder>();
  auto part = [&](const char* name, Object* bone, eng::MeshPtr mesh) {
    Object* o = MeshNode(w, name, bone, std::move(mesh), body);
    binder->parts.emplace_back(o->get<eng::MeshRenderer>());
    return o;
  };
  part("lidMesh", b.lid, Once("AmongLid", [&](MeshBuilder& m) {
         m.color(green).at({0, 0.025f, 0.33f}).bevelBox({0.96f, 0.05f, 0.68f}, 0.02f);
         m.color(rib).at({0, 0.06f, 0.33f}).box({0.8f, 0.03f, 0.05f});
         m.color(metal).at({0, 0.01f, 0.0f}, {0, 0, 90}).cylinder(0.03f, 0.9f, 8);  // the hinge
       }));
  for (Object* a : {b.armL, b.armR})
    part("arm", a, Once("AmongArm", [&](MeshBuilder& m) {
           m.color(jeans).at({0, 0, 0}).sphere(0.07f, 6, 4);
           m.color(skin).at({0, -0.13f, 0}).capsule(0.055f, 0.3f, 6, 1);
         }));
  for (Object* f : {b.foreL, b.foreR})
    part("fore", f, Once("AmongFore", [&](MeshBuilder& m) {
           m.color(skin).at({0, -0.13f, 0}).capsule(0.05f, 0.3f, 6, 1);
           m.color(skin).at({0, -0.29f, 0.02f}).bevelBox({0.1f, 0.1f, 0.08f}, 0.03f);
         }));
  for (Object* t : {b.thighL, b.thighR})
    part("thigh", t, Once("AmongThigh", [&](MeshBuilder& m) { m.color(jeans).at({0, -0.07f, 0}).capsule(0.08f, 0.2f, 6, 1); }));
  for (Object* s : {b.shinL, b.shinR})
    part("shin", s, Once("AmongShin", [&](MeshBuilder& m) {
           m.color(jeans).at({0, -0.07f, 0}).capsule(0.07f, 0.18f, 6, 1);
           m.color(shoe).at({0, -0.14f, 0.05f}).bevelBox({0.14f, 0.07f, 0.24f}, 0.03f);
         }));
  // Teeth on the rim and under the lid, eyes in the gap: bright, and outside the body's flash.
  MeshNode(w, "teeth", b.body, Once("AmongTeeth", [](MeshBuilder& m) {
             for (int i = 0; i < 9; ++i) m.color(vec4(1)).at({-0.4f + 0.1f * static_cast<float>(i), 0.66f, 0.3f}).cone(0.025f, 0.07f, 4);
           }),
           Tinted("amongTeeth", 0xF2EAD0));
  MeshNode(w, "lidTeeth", b.lid, Once("AmongLidTeeth", [](MeshBuilder& m) {
             // Eight teeth from -0.35 to 0.35 against nine on the rim from -0.4 to 0.4, both 0.1
             // apart: the half step of 0.05 lets the rows interlock when the lid shuts. They hang
             // from the lid joint, so they move with the jaw.
             for (int i = 0; i < 8; ++i)
               m.color(vec4(1)).at({-0.35f + 0.1f * static_cast<float>(i), -0.01f, 0.64f}, {180, 0, 0}).cone(0.025f, 0.06f, 4);
           }),
           Tinted("amongTeeth", 0xF2EAD0));
  // Attached to the bin and not to the lid, so the eyes stay still in the gap while the jaw opens
  // and shuts.
  MeshNode(w, "amongEyes", b.body, Once("AmongEyes", [](MeshBuilder& m) {
             m.color(vec4(1)).at({-0.12f, 0.67f, 0.2f}).sphere(0.045f, 8, 6);
             m.color(vec4(1)).at({0.1f, 0.675f, 0.2f}).sphere(0.035f, 8, 6);
           }),
           Unlit("amongEyes", 0xD8FF4A));
  BossBox(b.body, &boss, {0, 0.34f, 0}, {0.96f, 0.7f, 0.66f});
  // One box from the hips down 0.3 stands for both legs, so it does not follow their stride. The
  // arms have no box.
  BossBox(b.hips, &boss, {0, -0.15f, 0}, {0.6f, 0.3f, 0.3f});
  boss.amongGeom = geom;
  return b;
}

// --- the chest ---
// The chest sits on the vehicle 1.82 below the street surface (where the level puts it), so its
// wood starts that high above its own origin.
constexpr float kChestFloor = 1.82f;

// The scale cancels the boss's own, so all lengths inside the chest are street units, while its
// position is still in boss units: 0.5 up is 3 in the street. It hangs from the boss root and not
// from either body, so hiding those leaves it alone.
Object* BuildChest(World& w, Object* bossObj) {
  Object* root = Node(w, "treasure", bossObj, {0, 0.5f, 0.2f}, {0, 0, 0}, vec3(1.0f / kBossScale));
  auto* t = root->add<Treasure>();
  const float f = kChestFloor;
  MeshNode(w, "chest", root, Once("ChestBody", [f](MeshBuilder& m) {
             m.color(0x8A5A3C).at({0, f + 0.42f, 0}).bevelBox({1.1f, 0.84f, 1.5f}, 0.04f);
             m.color(0x6A4030).at({0, f + 0.83f, 0}).box({1.02f, 0.02f, 1.42f});
             for (float z : {-0.55f, 0.0f, 0.55f}) m.color(0x4A4A58).at({0, f + 0.42f, z}).box({1.14f, 0.86f, 0.08f});
             // The lock is on the +x face, which makes that the front; the lid is therefore hinged
             // on the opposite side.
             m.color(0xE8B840).at({0.56f, f + 0.62f, 0}).bevelBox({0.06f, 0.22f, 0.18f}, 0.02f);  // the lock
             m.color(0x3A2A20).at({0.6f, f + 0.6f, 0}).box({0.02f, 0.06f, 0.03f});
             for (float y : {0.02f, 0.82f}) m.color(0xE8B840).at({0, f + y, 0}).box({1.12f, 0.04f, 1.52f});
           }),
           SharedVertexLit());
  // Gold inside, seen once the lid lifts.
  MeshNode(w, "gold", root, Once("ChestGold", [f](MeshBuilder& m) {
             for (int i = 0; i < 14; ++i) {
               // A step of 2.4 radians, about 137.5 degrees, keeps turning coins to fresh angles
               // so they do not line up in spokes. They lie on an ellipse of 0.36 by 0.5, which
               // with a radius of 0.09 stays inside the 1.1 by 1.5 chest.
               const float a = static_cast<float>(i) * 2.4f;
               m.color(i % 3 == 0 ? 0xFFE890 : 0xF2C23A)
                   .at({0.3f * std::cos(a) * 1.2f, f + 0.8f + 0.02f * static_cast<float>(i % 4), 0.5f * std::sin(a)}, {90, 0, 0})
                   .cylinder(0.09f, 0.025f, 8);
             }
           }),
           Unlit("chestGold", 0xFFFFFF));
  // The hinge lies on the top back edge: half the 1.1 width behind the centre and 0.84 above the
  // chest's floor. The lid mesh is shifted by +0.55 to sit centred over the box again, so turning
  // this node about z opens it.
  Object* lid = Node(w, "treasureCap", root, {-0.55f, f + 0.84f, 0});
  MeshNode(w, "lidMesh", lid, Once("ChestLid", [](MeshBuilder& m) {
             m.color(0x8A5A3C).at({0.55f, 0.14f, 0}).bevelBox({1.1f, 0.28f, 1.5f}, 0.06f);
             for (float z : {-0.55f, 0.0f, 0.55f}) m.color(0x4A4A58).at({0.55f, 0.15f, z}).box({1.14f, 0.3f, 0.08f});
             m.color(0xE8B840).at({0.55f, 0.3f, 0}).box({1.14f, 0.03f, 1.54f});
             m.color(0xE8B840).at({1.11f, 0.04f, 0}).bevelBox({0.05f, 0.14f, 0.2f}, 0.02f);
           }),
           SharedVertexLit());
  t->treasureCap = lid;
  // The survivor inside: a man, lifted within his own frame so he stands in the chest while his
  // origin goes where the chest puts it.
  if (Object* man = w.instantiate("RunningMan", root)) {
    // The man comes from a template that has to be registered before a boss is built. If none
    // comes back, this block is skipped, the runner is not set and the rest of the chest is still
    // built.
    man->setLocalPosition({0, Treasure::kRunnerStartY, 0});
    // A quarter turn about y brings his +z round to +x, towards the lock side.
    man->setLocalEulerAngles({0, 90, 0});
    man->setLocalScale(5.0f);
    // The offset is divided by 5 because the man's own scale multiplies it back. When his origin
    // is at kRunnerUpY, the model's origin is at 1.82 + 0.3 = 2.12, which is 0.3 above the
    // underside of the chest, so changing his scale means changing this divisor too.
    if (Object* model = man->find("model")) model->setLocalPosition({0, (f + 0.3f - Treasure::kRunnerUpY) / 5.0f, 0});
    man->setActive(false);
    t->runner = man->get<RunningMan>();
  }
  Object* burst = Node(w, "openBurst", root, {0.2f, f + 0.9f, 0}, {0, 0, 0}, vec3(1.4f));
  auto* ps = burst->add<eng::ParticleSystem>(eng::ParticleSystem(eng::ParticlePreset::Confetti, eng::rgb(0xFFD84A)));
  ps->playOnAwake = false;
  ps->palette = {eng::rgb(0xFFE07A), eng::rgb(0xFFC23A), eng::rgb(0xFFFFFF), eng::rgb(0x6BD66B)};
  t->openBurst = ps;
  t->sfxLand = Sound(w, root, "sfxLand", "chest_land");
  t->sfxOpen = Sound(w, root, "sfxOpen", "chest_open");
  // The whole chest starts hidden; only the lid, runner, burst and sounds handed to Treasure above
  // are reachable without searching the tree.
  root->setActive(false);
  return root;
}

// Returns the system with automatic play switched off, so a caller can still change palette and
// bursts before anything is emitted. The scale is relative to the parent: 1 / 6 under the boss
// root gives an effect of scale 1 in the street.
eng::ParticleSystem* Effect(World& w, Object* parent, const char* name, eng::ParticlePreset preset, uint32_t tint,
                            const vec3& pos, float scale) {
  Object* o = Node(w, name, parent, pos, {0, 0, 0}, vec3(scale));
  auto* ps = o->add<eng::ParticleSystem>(eng::ParticleSystem(preset, eng::rgb(tint)));
  ps->playOnAwake = false;
  return ps;
}

}  // namespace

// Defined outside this source file. It has to put an Animator on amongRoot, because
// BuildZombieBoss reads one from there right after the call.
void AddBossAnimators(World& w, Object& root, Object& amongRoot);

// Builds a fresh tree on each call, while the meshes come from the shared cache. Fields of Boss
// are filled in as their parts appear, so a step that reads a part must follow the one that makes
// it.
eng::Object* BuildZombieBoss(World& w) {
  Object* root = Node(w, "ZombieBoss", nullptr);
  root->layer = kIgnoreRay;
  auto* boss = root->add<Boss>();
  root->add<ChunkSticker>()->setEnabled(false);
  auto* rb = root->add<eng::Rigidbody>();
  // Kinematic and without gravity: the body goes where code moves it and neither falls nor is
  // pushed by contacts.
  rb->isKinematic = true;
  rb->useGravity = false;

  // The giant.
  Object* bossRoot = Node(w, "bossRoot", root);
  boss->bossRoot = bossRoot;
  const Bones b = BuildSkeleton(w, bossRoot);
  // Hung from the hips so that the pelvis, the one mesh not placed on a bone of its own, still
  // follows the hip motion.
  Object* container = Node(w, "variations", b.hips);
  boss->variationContainer = container;
  for (int i = 0; i < 3; ++i) BuildVariation(w, container, b, i);
  // Has to follow the loop: child 0 is the bruiser, the only variation left active, so the boss's
  // current geometry matches what is shown.
  boss->geom = container->child(0);
  BuildEyes(w, b.head, *boss);
  BuildShout(w, root, *boss);
  BossBox(b.chest, boss, {0, 0.05f, 0.01f}, {0.68f, 0.46f, 0.4f});
  BossBox(b.hips, boss, {0, 0, 0}, {0.52f, 0.26f, 0.36f});
  BossBox(b.head, boss, {0, 0.1f, 0}, {0.26f, 0.26f, 0.26f});
  // One box covers the whole leg, from the hip to 0.56 below it, against 0.57 for thigh and shin
  // together. It hangs on the thigh, so a bent knee does not move it; the arm boxes likewise
  // follow only the upper arm.
  BossBox(b.thighL, boss, {0, -0.28f, 0.02f}, {0.2f, 0.56f, 0.22f});
  BossBox(b.thighR, boss, {0, -0.28f, 0.02f}, {0.2f, 0.56f, 0.22f});
  BossBox(b.armL, boss, {0, -0.25f, 0}, {0.18f, 0.55f, 0.18f});
  BossBox(b.armR, boss, {0, -0.25f, 0}, {0.18f, 0.55f, 0.18f});
  boss->handZombieRef = BuildTossed(w, b.handR);

  // The dumpster beast, hidden unless this street calls for it.
  Object* amongRoot = Node(w, "amongRoot", root);
  BuildAmong(w, amongRoot, *boss);
  boss->amongRoot = amongRoot;

  // Sparks of a hit, the burst, and the blast that clears the street for the chest.
  boss->bulletHit = Effect(w, root, "bulletHit", eng::ParticlePreset::Sparks, 0xD8F07A, {0, 0.95f, 0.25f}, 1.0f / 6);
  eng::ParticleSystem* burst = Effect(w, root, "explode", eng::ParticlePreset::Burst, 0x8EE06A, {0, 0.9f, 0.1f}, 0.9f);
  burst->palette = {eng::rgb(0x8EE06A), eng::rgb(0xB0233A), eng::rgb(0x6A3A4A), eng::rgb(0xFFE07A)};
  // Two waves: 90 particles at once and 40 more after 0.12 seconds.
  burst->bursts = {{0, 90}, {0.12f, 40}};
  burst->speed = {0.8f, 2.4f};
  burst->object()->add<DelayDestroyer>();
  boss->explode = burst;
  eng::ParticleSystem* nuke = Effect(w, root, "nuke", eng::ParticlePreset::Fireworks, 0xFFB040, {0, 0.6f, 0}, 0.5f);
  nuke->palette = {eng::rgb(0xFFE07A), eng::rgb(0xFF8A3A), eng::rgb(0xD04A3A), eng::rgb(0xFFFFFF)};
  // Three volleys within 0.35 seconds, 32 rockets in all, thinning out as they go.
  nuke->bursts = {{0, 14}, {0.15f, 10}, {0.35f, 8}};
  nuke->deathBurst = 14;
  nuke->coneAngle = 60;
  boss->nuke = nuke;

  boss->treasure = BuildChest(w, root)->get<Treasure>();
  boss->sfxStep = Sound(w, root, "sfxStep", "boss_stomp");
  boss->sfxThrow = Sound(w, root, "sfxThrow", "boss_throw");
  boss->sfxHit = Sound(w, root, "sfxHit", "boss_hit");
  boss->sfxShout = Sound(w, root, "sfxShout", "boss_roar");
  boss->sfxBurst = Sound(w, root, "sfxBurst", "boss_burst");
  boss->sfxCheer = Sound(w, root, "sfxCheer", "crowd_cheer");

  // The order of these three steps matters: the animators are added while both bodies are
  // complete, then the beast's is fetched, and only then is the beast hidden.
  AddBossAnimators(w, *root, *amongRoot);
  boss->amongRef = amongRoot->get<eng::Animator>();
  amongRoot->setActive(false);
  return root;
}

// Must run before anything asks for a "ZombieBoss". It only stores the builder under that name; no
// object or mesh is made until the template is used.
void RegisterBossTemplates() { eng::registerTemplate("ZombieBoss", BuildZombieBoss); }

}  // namespace sr::content
