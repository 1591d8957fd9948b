// The ten zombie kinds: one humanoid skeleton with per-kind proportions, clothes and extras.
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "content/common/Build.h"
#include "content/common/Rotation.h"
#include "content/zombies/ZombieAnims.h"
#include "content/zombies/ZombieRig.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Layers.h"
#include "game/combat/Grenade.h"
#include "game/combat/TouchDragger.h"
#include "game/enemies/ChunkSticker.h"
#include "game/enemies/Zombie.h"

namespace sr::content {

// Copies the body's first material to the registered parts whenever it changes, so a new skin has
// to be set on the body renderer alone. The pointer comparison keeps frames without a change
// cheap. It must sit on the same object as that renderer, or it finds no body and does nothing.
void SkinBinder::update(float) {
  auto* body = object()->get<eng::MeshRenderer>();
  if (!body || body->slotCount() == 0) return;
  const eng::MaterialPtr& m = body->sharedMaterials()[0];
  if (m.get() == bound_) return;
  bound_ = m.get();
  for (auto& p : parts)
    if (eng::MeshRenderer* r = p.get()) r->setSharedMaterials({m});
}

namespace {

constexpr int kIgnoreRay = Layers::kIgnoreRay;
constexpr float kZombieScale = 1.5f;

// Lengths are in the skeleton's own units, before the root's scale of scale * kZombieScale. The
// defaults give a head top at about 0.9 + 0.1 + 0.28 + 0.46 + 0.34 = 2.08 units, or 3.1 in the
// world when the slight lean is ignored.
struct Look {
  float scale = 1.0f;
  float legLen = 0.9f;
  float torsoLen = 0.62f;
  float torsoWidth = 0.5f;
  float belly = 0.0f;  // extra depth at the waist
  // Zero means no neck: AddHead then puts the eyes and the head box on the body instead of
  // building a skull.
  float headSize = 0.34f;
  float armLen = 0.36f;
  float limb = 0.11f;  // limb thickness
  float hunch = 8.0f;  // forward lean of the spine, degrees
  float feetOffset = 0.0f;  // feet above the pivot
  uint32_t skin = 0xC4EFA0;
  uint32_t shirt = 0x6E9ED6;
  uint32_t pants = 0x6A5E8A;
  uint32_t shoes = 0x2A2430;
  uint32_t hair = 0x3A2E2A;
  uint32_t eyes = 0xFFE066;
  bool torn = true;  // ragged shirt hem
  // Turns on the slab of hair and its three tufts; kinds with a zero headSize never reach that
  // code.
  bool hair3 = true;
};

// Starts from the defaults and overrides what differs, so "basic" and any unknown name get the
// plain look.
Look LookFor(const std::string& kind) {
  Look l;
  if (kind == "among") {
    l.legLen = 0.55f, l.torsoLen = 0.75f, l.torsoWidth = 0.74f, l.belly = 0.1f, l.headSize = 0.0f;
    l.armLen = 0.32f, l.limb = 0.11f, l.hunch = 0, l.shirt = 0x4E9A5E, l.pants = 0x4A4A6A, l.hair3 = false;
    l.eyes = 0xD8FF4A;
  } else if (kind == "stick") {
    l.legLen = 1.25f, l.torsoLen = 0.7f, l.torsoWidth = 0.32f, l.armLen = 0.5f, l.limb = 0.07f;
    // Dividing by kZombieScale cancels the root's scale: 0.56 / 1.5 is 0.373 in local units, which
    // puts the feet 0.56 above the pivot in the world.
    l.headSize = 0.3f, l.feetOffset = 0.56f / kZombieScale, l.shirt = 0xC9B27A, l.pants = 0x6A5B48, l.hair = 0xD8D0B0;
  } else if (kind == "ghoul") {
    l.legLen = 0.8f, l.torsoLen = 0.6f, l.torsoWidth = 0.44f, l.armLen = 0.52f, l.limb = 0.09f;
    l.hunch = 30, l.skin = 0xA9C6D4, l.shirt = 0x5E5478, l.pants = 0x46405A, l.eyes = 0xFF4A4A, l.hair3 = false;
  } else if (kind == "bomb") {
    l.scale = 1.08f, l.torsoWidth = 0.66f, l.belly = 0.22f, l.shirt = 0x8A7A4A, l.pants = 0x5A5040;
  } else if (kind == "bat") {
    l.scale = 0.75f, l.legLen = 0.45f, l.torsoLen = 0.45f, l.torsoWidth = 0.4f, l.armLen = 0.22f;
    l.headSize = 0.36f, l.hunch = 0, l.skin = 0x7A5A8A, l.shirt = 0x5E4470, l.pants = 0x5E4470;
    l.eyes = 0xFF5050, l.torn = false, l.hair3 = false;
  } else if (kind == "blob") {
    l.scale = 1.5f, l.legLen = 0.3f, l.torsoLen = 0.7f, l.torsoWidth = 0.95f, l.belly = 0.35f;
    l.headSize = 0.0f, l.armLen = 0.3f, l.limb = 0.16f, l.hunch = 0, l.skin = 0x8CE06A, l.shirt = 0x8CE06A;
    l.pants = 0x6CC04A, l.shoes = 0x6CC04A, l.torn = false, l.hair3 = false;
  } else if (kind == "mini") {
    l.scale = 0.6f, l.headSize = 0.4f, l.shirt = 0x7AA84A, l.pants = 0x4A4A6A;
  } else if (kind == "king") {
    l.scale = 1.25f, l.torsoWidth = 0.6f, l.belly = 0.15f, l.shirt = 0x8A2E5A, l.pants = 0x3A2A4A;
    l.eyes = 0xFF8A3A;
  } else if (kind == "exploder") {
    l.scale = 1.05f, l.shirt = 0x6A6A3A, l.pants = 0x4A4438;
  }
  return l;
}

// Meshes are made once per kind and part, and shared by every zombie of that kind.
std::string gKind;
// The key joins gKind and the part name, as in "king/Torso", so gKind must be set before the first
// part is built. On a hit f does not run, so a mesh that differs between left and right needs two
// names. On a miss f runs before the return, which lets callers capture locals by reference.
eng::MeshPtr Build(const std::function<void(eng::MeshBuilder&)>& f, const char* name) {
  static std::map<std::string, eng::MeshPtr>* cache = new std::map<std::string, eng::MeshPtr>();
  std::string key = gKind + "/" + name;
  auto it = cache->find(key);
  if (it != cache->end()) return it->second;
  eng::MeshBuilder b(name);
  f(b);
  eng::MeshPtr m = b.build();
  cache->emplace(std::move(key), m);
  return m;
}

// A part painted with the body material (kept in step by SkinBinder).
eng::Object* Part(eng::World& w, const char* name, eng::Object* bone, eng::MeshPtr mesh, SkinBinder& skin,
                  const eng::MaterialPtr& body) {
  eng::Object* o = MeshNode(w, name, bone, std::move(mesh), body);
  skin.parts.emplace_back(o->get<eng::MeshRenderer>());
  return o;
}

// The collider and its BoxHitter share the bone, so the box follows the animation and tells a head
// shot from a body shot. Sizes are local and grow with the root's scale.
void HitBox(eng::Object* bone, const eng::vec3& centre, const eng::vec3& size, bool head) {
  auto* box = bone->add<eng::BoxCollider>();
  box->center = centre;
  box->size = size;
  auto* hit = bone->add<BoxHitter>();
  hit->isHead = head;
}

// The direction an arm mesh must lie along so that the hanging pose (these Euler angles on the
// arm bone) holds it straight up.
eng::vec3 HangAxis(const eng::vec3& hangEuler) {
  // Undoes the pose's rotation on the up vector, so applying the pose to the result gives up
  // again. The result has length one, which AddArms relies on when it places the elbows.
  return glm::inverse(eng::eulerToQuat(hangEuler)) * eng::vec3(0, 1, 0);
}

eng::MeshPtr ArmMesh(const Look& l, const eng::vec3& axis, bool fore, const char* name) {
  return Build(
      [&](eng::MeshBuilder& b) {
        // The mesh is modelled hanging down, and this turns it onto the axis.
        const eng::quat q = FromTo(eng::vec3(0, -1, 0), axis);
        const eng::vec3 euler = eng::quatToEuler(q);
        const float len = l.armLen;
        const eng::vec3 mid = glm::normalize(axis) * (len * 0.5f);
        if (!fore) {
          // Centred halfway along the bone and longer than it by one limb thickness: 0.36 + 0.11 =
          // 0.47 by default. The overrun at both ends hides the gap at the elbow when it bends.
          b.color(l.shirt).at(mid, euler).capsule(l.limb, len + l.limb, 6, 1);
        } else {
          b.color(l.skin).at(mid, euler).capsule(l.limb * 0.85f, len + l.limb, 6, 1);
          // A clawed hand.
          b.color(l.skin).at(glm::normalize(axis) * (len + 0.06f), euler).bevelBox({0.13f, 0.14f, 0.07f}, 0.03f);
        }
      },
      name);
}

// What the phases of BuildZombie share.
struct Kit {
  eng::World& w;
  // A reference, like the world above it, so a Kit must not outlive the arguments of BuildZombie.
  const std::string& kind;
  Look l;
  eng::MaterialPtr body;
  ZombieBones z;
  // This pointer and skin are null until AddRootAndSpine fills them. The later phases use them
  // unchecked, so that phase has to come first.
  Zombie* zomb = nullptr;
  SkinBinder* skin = nullptr;
};

// The root with its components, the body mesh under geom and the spine under rig.
void AddRootAndSpine(Kit& k) {
  eng::World& w = k.w;
  const std::string& kind = k.kind;
  const Look& l = k.l;
  ZombieBones& z = k.z;
  const eng::MaterialPtr& body = k.body;
  // Zombies stand about three units tall, a head taller than the vehicle's bonnet.
  z.root = Node(w, "Zombie_" + kind, nullptr, {0, 0, 0}, {0, 90, 0}, eng::vec3(l.scale * kZombieScale));
  z.root->layer = kIgnoreRay;
  k.zomb = z.root->add<Zombie>();
  auto* sticker = z.root->add<ChunkSticker>();
  sticker->setEnabled(false);
  auto* rb = z.root->add<eng::Rigidbody>();
  // Kinematic, so forces and contacts do not push the zombie about.
  rb->isKinematic = true;
  rb->useGravity = false;
  // The hit boxes on the bones are the zombie's colliders: bullets strike them, and they carry
  // the body into the trigger volumes of the street (kill walls, the chunk it lies on).
  // geom: the body mesh (pelvis and belly); rig: the bones and their parts.
  z.geom = Node(w, "geom", z.root);
  // The legs hang from here, so the hips lie one leg length above the feet: 0 + 0.9 by default.
  const float hipY = l.feetOffset + l.legLen;
  z.geom->add<eng::MeshRenderer>(
      Build(
          [&](eng::MeshBuilder& b) {
            b.color(l.pants).at({0, hipY, 0}).bevelBox({l.torsoWidth * 0.9f, 0.26f, 0.32f + l.belly}, 0.06f);
          },
          "Pelvis"),
      body);
  // Goes beside the body's renderer, where SkinBinder::update looks for it.
  k.skin = z.geom->add<SkinBinder>();

  z.rig = Node(w, "rig", z.root);
  z.hips = Node(w, "hips", z.rig, {0, hipY, 0});
  // The animation code reads this lean back from the bone as part of the bind pose, so it must be
  // set before AddZombieAnimator runs.
  z.spine = Node(w, "spine", z.hips, {0, 0.1f, 0}, {l.hunch, 0, 0});
  z.chest = Node(w, "chest", z.spine, {0, l.torsoLen * 0.45f, 0});
}

// The torso, with what each kind wears on it.
void AddTorso(Kit& k) {
  eng::World& w = k.w;
  const std::string& kind = k.kind;
  const Look& l = k.l;
  ZombieBones& z = k.z;
  SkinBinder* skin = k.skin;
  const eng::MaterialPtr& body = k.body;
  const bool blob = k.kind == "blob";
  const bool among = k.kind == "among";
  // Torso.
  Part(w, "torso", z.spine,
       Build(
           [&](eng::MeshBuilder& b) {
             const float d = 0.3f + l.belly;
             if (blob) {
               b.color(l.shirt).at({0, l.torsoLen * 0.4f, 0}).sphere(l.torsoWidth * 0.62f, 9, 7);
               b.color(0xB4F590).at({0.18f, l.torsoLen * 0.7f, 0.22f}).sphere(0.12f, 6, 4);
               b.color(0xB4F590).at({-0.2f, l.torsoLen * 0.3f, 0.3f}).sphere(0.09f, 6, 4);
               // The early return skips the shirt, torn hem and other clothes below.
               return;
             }
             if (among) {
               // A walking bin, like the dumpster beast that leads them: ribbed green sides, a
               // dark gap under a lifted lid, rubbish poking out.
               const float h = l.torsoLen + 0.3f, wd = l.torsoWidth;
               // With a torsoLen of 0.75, h is 1.05 and the box runs from about -0.05 to 1.00 on
               // the spine. The dark strip is centred at 1.01 and the lid at 1.07, which leaves
               // the gap visible between them.
               b.color(l.shirt).at({0, h * 0.45f, 0}).bevelBox({wd, h, wd * 0.8f}, 0.04f);
               for (float x : {-0.25f, 0.0f, 0.25f})
                 b.color(0x2F6A3E).at({x * wd, h * 0.45f, wd * 0.405f}).box({0.05f, h * 0.9f, 0.02f});
               b.color(0x100C12).at({0, h * 0.96f, 0.02f}).box({wd * 0.9f, 0.03f, wd * 0.7f});
               b.color(0x3E7A4A).at({0, h * 1.02f, -0.04f}, {-25, 0, 0}).bevelBox({wd * 1.02f, 0.05f, wd * 0.84f}, 0.02f);
               b.color(0xA0582E).at({wd * 0.25f, h * 0.2f, wd * 0.41f}).box({0.12f, 0.08f, 0.01f});
               b.color(0x26262E).at({-wd * 0.22f, h * 1.0f, 0.05f}).sphere(0.12f, 7, 5);
               return;
             }
             b.color(l.shirt).at({0, l.torsoLen * 0.5f, 0}).bevelBox({l.torsoWidth, l.torsoLen, d}, 0.08f);
             if (l.torn) {
               // Three skin-coloured cones turned upside down on the front of the hem look like
               // gaps torn in the shirt.
               b.color(l.skin);
               for (int i = -1; i <= 1; ++i)
                 b.at({0.12f * static_cast<float>(i), 0.04f, d * 0.5f}, {0, 0, 180}).cone(0.07f, 0.12f, 4);
             }
             if (kind == "bomb") {
               // Dynamite vest.
               for (int i = 0; i < 5; ++i)
                 b.color(0xD0402E).at({-0.24f + 0.12f * static_cast<float>(i), l.torsoLen * 0.45f, d * 0.5f + 0.04f})
                     .cylinder(0.05f, 0.32f, 6);
               // The strap and the pack are placed from d, so they stay in front of the sticks if
               // the belly changes. For "bomb" d is 0.3 + 0.22 = 0.52, putting the sticks at z
               // 0.30 and the strap at 0.33.
               b.color(0x222222).at({0, l.torsoLen * 0.62f, d * 0.5f + 0.07f}).box({0.6f, 0.05f, 0.04f});
               b.color(0xE8E0C0).at({0, l.torsoLen * 0.45f, d * 0.5f + 0.1f}).bevelBox({0.14f, 0.1f, 0.04f}, 0.02f);
             }
             if (kind == "king") {
               b.color(0xE8C05A).at({0, l.torsoLen * 0.95f, 0}).box({l.torsoWidth + 0.1f, 0.08f, d + 0.1f});
               // The cape hangs behind the back, on the negative z side; faces and shoes point
               // along positive z.
               b.color(0xA03070).at({0, l.torsoLen * 0.5f, -d * 0.5f - 0.05f}).box({l.torsoWidth + 0.2f, l.torsoLen + 0.2f, 0.05f});
             }
           },
           "Torso"),
       *skin, body);
}

// The head, or for kinds without a neck a head box on top of the body, and the body's hit boxes.
void AddHead(Kit& k) {
  eng::World& w = k.w;
  const Look& l = k.l;
  ZombieBones& z = k.z;
  SkinBinder* skin = k.skin;
  const eng::MaterialPtr& body = k.body;
  const bool blob = k.kind == "blob";
  const bool bat = k.kind == "bat";
  // Head.
  if (l.headSize > 0) {
    z.head = Node(w, "head", z.chest, {0, l.torsoLen * 0.55f + l.headSize * 0.35f, 0.02f});
    const float h = l.headSize;
    Part(w, "headMesh", z.head,
         Build(
             [&](eng::MeshBuilder& b) {
               b.color(l.skin).at({0, h * 0.5f, 0}).bevelBox({h * 0.9f, h, h * 0.9f}, h * 0.18f);
               // Brow, mouth and ragged hair.
               b.color(0x4A3A3A).at({0, h * 0.22f, h * 0.45f}).box({h * 0.5f, h * 0.08f, 0.03f});
               b.color(0x8A3030).at({0.02f, h * 0.24f, h * 0.46f}).box({h * 0.3f, h * 0.05f, 0.02f});
               if (l.hair3) {
                 b.color(l.hair).at({0, h * 1.02f, -0.02f}).bevelBox({h * 0.95f, h * 0.16f, h * 0.9f}, 0.03f);
                 for (int i = -1; i <= 1; ++i)
                   b.at({h * 0.25f * static_cast<float>(i), h * 1.1f, h * 0.2f}, {20, 0, 0}).cone(0.05f, 0.1f, 4);
               }
               if (bat) {
                 for (float s : {-1.0f, 1.0f}) b.color(l.skin).at({s * h * 0.35f, h * 1.15f, 0}, {0, 0, -s * 20}).cone(0.09f, 0.28f, 4);
               }
             },
             "Head"),
         *skin, body);
    // Added with MeshNode rather than Part, so the eyes keep their own unlit colour when the skin
    // changes.
    MeshNode(w, "eyes", z.head,
             Build(
                 [&](eng::MeshBuilder& b) {
                   for (float s : {-1.0f, 1.0f}) b.color(eng::vec4(1)).at({s * h * 0.18f, h * 0.58f, h * 0.46f}).box({h * 0.17f, h * 0.1f, 0.03f});
                 },
                 "Eyes"),
             Unlit("zombieEyes", l.eyes));
    // A tenth larger than the skull's height and centred on it: 0.374 local units by default,
    // about 0.56 in the world.
    HitBox(z.head, {0, h * 0.5f, 0}, eng::vec3(h * 1.1f), true);
  } else {
    // Kinds without a neck take head shots on the top of the body.
    z.head = Node(w, "head", z.chest, {0, l.torsoLen * 0.35f, 0});
    MeshNode(w, "eyes", z.head,
             Build(
                 [&](eng::MeshBuilder& b) {
                   // For the bin, r is 0.74 * 0.5 = 0.37 and the eyes sit at z 0.344. Their radius
                   // of 0.06 sets them slightly into the front face at 0.296.
                   const float r = l.torsoWidth * (blob ? 0.62f : 0.5f);
                   for (float s : {-1.0f, 1.0f}) b.color(eng::vec4(1)).at({s * r * 0.3f, 0.05f, r * 0.93f}).sphere(0.06f, 6, 4);
                 },
                 "Eyes"),
             Unlit("zombieEyes", l.eyes));
    HitBox(z.head, {0, 0.08f, 0}, {l.torsoWidth * 0.8f, 0.25f, l.torsoWidth * 0.9f}, true);
  }
  HitBox(z.chest, {0, 0, 0}, {l.torsoWidth * 1.05f, l.torsoLen * 1.1f, 0.45f + l.belly}, false);
  // One box covers both legs and hangs from the hips, so it does not follow the stride. By default
  // it reaches from 0.02 above the hips to 0.83 below them.
  HitBox(z.hips, {0, -l.legLen * 0.45f, 0}, {l.torsoWidth * 0.9f, l.legLen * 0.95f, 0.35f}, false);
}

// The arms, with the claws.
void AddArms(Kit& k) {
  eng::World& w = k.w;
  const Look& l = k.l;
  ZombieBones& z = k.z;
  Zombie* zomb = k.zomb;
  SkinBinder* skin = k.skin;
  const eng::MaterialPtr& body = k.body;
  // Arms, built along the axis that the hanging pose turns upwards.
  const eng::vec3 hangL(58.098f, 255.984f, 174.243f), hangR(86.883f, 183.787f, 102.893f);
  const float shoulderY = l.torsoLen * 0.42f;
  // Sets the arm just outside the torso, at 0.25 + 0.066 = 0.316 by default.
  const float shoulderX = l.torsoWidth * 0.5f + l.limb * 0.6f;
  z.armL = Node(w, "armLeft", z.chest, {-shoulderX, shoulderY, 0});
  z.armR = Node(w, "armRight", z.chest, {shoulderX, shoulderY, 0});
  // The angles above must equal those of the hanging pose. Changing one without the other leaves
  // the raised arms pointing away from the beam.
  const eng::vec3 axisL = HangAxis(hangL), axisR = HangAxis(hangR);
  Part(w, "upper", z.armL, ArmMesh(l, axisL, false, "UpperL"), *skin, body);
  Part(w, "upper", z.armR, ArmMesh(l, axisR, false, "UpperR"), *skin, body);
  // The elbow lies armLen along the unit axis, where the upper arm's mesh ends. As a child of the
  // upper arm, the forearm is carried along when the shoulder turns.
  z.foreL = Node(w, "foreLeft", z.armL, axisL * l.armLen);
  z.foreR = Node(w, "foreRight", z.armR, axisR * l.armLen);
  Part(w, "fore", z.foreL, ArmMesh(l, axisL, true, "ForeL"), *skin, body);
  Part(w, "fore", z.foreR, ArmMesh(l, axisR, true, "ForeR"), *skin, body);
  zomb->armLeft = z.armL;
  zomb->armRight = z.armR;
}

// Thighs and shins, with the shoes.
void AddLegs(Kit& k) {
  eng::World& w = k.w;
  const Look& l = k.l;
  ZombieBones& z = k.z;
  SkinBinder* skin = k.skin;
  const eng::MaterialPtr& body = k.body;
  // Legs.
  const float thigh = l.legLen * 0.5f;
  for (float s : {-1.0f, 1.0f}) {
    eng::Object* t = Node(w, s < 0 ? "thighLeft" : "thighRight", z.hips, {s * l.torsoWidth * 0.24f, 0, 0});
    // Both thighs ask for "Thigh" and share one mesh, which works because the shape is the same on
    // either side. The shins do likewise.
    Part(w, "thighMesh", t,
         Build([&](eng::MeshBuilder& b) { b.color(l.pants).at({0, -thigh * 0.5f, 0}).capsule(l.limb * 1.15f, thigh + l.limb, 6, 1); },
               "Thigh"),
         *skin, body);
    // Thigh and shin are each half of legLen, so straight legs end at feetOffset above the pivot.
    eng::Object* sh = Node(w, s < 0 ? "shinLeft" : "shinRight", t, {0, -thigh, 0});
    Part(w, "shinMesh", sh,
         Build(
             [&](eng::MeshBuilder& b) {
               b.color(l.pants).at({0, -thigh * 0.5f, 0}).capsule(l.limb, thigh + l.limb, 6, 1);
               b.color(l.shoes).at({0, -thigh + 0.04f, 0.06f}).bevelBox({l.limb * 2.2f, 0.1f, 0.3f}, 0.03f);
             },
             "Shin"),
         *skin, body);
    (s < 0 ? z.thighL : z.thighR) = t;
    (s < 0 ? z.shinL : z.shinR) = sh;
  }
}

// A bat's wings.
void AddWings(Kit& k) {
  eng::World& w = k.w;
  ZombieBones& z = k.z;
  SkinBinder* skin = k.skin;
  const eng::MaterialPtr& body = k.body;
  for (float s : {-1.0f, 1.0f}) {
    eng::Object* wing = Node(w, s < 0 ? "wingLeft" : "wingRight", z.chest, {s * 0.2f, 0.15f, -0.12f});
    Part(w, "wingMesh", wing,
         Build(
             [&](eng::MeshBuilder& b) {
               const eng::vec2 pts[] = {{0, 0}, {0.9f, 0.35f}, {1.2f, -0.05f}, {0.85f, -0.2f}, {0.55f, -0.05f}, {0.3f, -0.25f}};
               // A scale of -1 on x mirrors the outline for the left wing. That makes two
               // different meshes, hence the separate names WingL and WingR.
               b.color(0x4A3458).at({0, 0, 0}, {0, 0, 0}, {s, 1, 1}).extrude(pts, 0.04f);
             },
             s < 0 ? "WingL" : "WingR"),
         *skin, body);
    (s < 0 ? z.wingL : z.wingR) = wing;
  }
}

// The elite crown, the window-glass burst and the king's crown.
void AddMarks(Kit& k) {
  eng::World& w = k.w;
  const std::string& kind = k.kind;
  const Look& l = k.l;
  ZombieBones& z = k.z;
  Zombie* zomb = k.zomb;
  // The elite mark: a gold crown floating over the head.
  eng::Object* elite = MeshNode(w, "eliteIcon", z.head,
                                Build(
                                    [&](eng::MeshBuilder& b) {
                                      b.color(eng::vec4(1)).at({0, 0, 0}).frustum(0.2f, 0.24f, 0.14f, 6);
                                      for (int i = 0; i < 5; ++i) {
                                        // Five steps of 1.2566 radians make one full turn, spacing
                                        // the spikes evenly around the rim.
                                        const float a = static_cast<float>(i) * 1.2566f;
                                        b.at({0.2f * std::cos(a), 0.12f, 0.2f * std::sin(a)}).cone(0.05f, 0.14f, 4);
                                      }
                                    },
                                    "Crown"),
                                Unlit("eliteGold", 0xFFC83A), {0, (l.headSize > 0 ? l.headSize : 0.3f) + 0.35f, 0});
  // Stays hidden until it is activated through the zombie's eliteIcon. It floats 0.35 above the
  // head, at 0.69 over the head bone by default; kinds without a skull count 0.3 for it and get
  // 0.65.
  elite->setActive(false);
  zomb->eliteIcon = elite;

  // Glass for the window entrance.
  eng::Object* glass = Node(w, "glassExplode", z.root, {0, 1.2f, 0});
  auto* ps = glass->add<eng::ParticleSystem>(eng::ParticleSystem(eng::ParticlePreset::Burst, eng::rgb(0xBFE6F2)));
  // Without this the glass would burst whenever a zombie appears, not just at a window.
  ps->playOnAwake = false;
  ps->look = eng::ParticleLook::Square;
  zomb->glassExplode = ps;

  if (kind == "king") {
    // Rests at 0.36 over the head bone, well below the elite crown at 0.69, so a king can show
    // both.
    MeshNode(w, "crown", z.head,
             Build(
                 [&](eng::MeshBuilder& b) {
                   b.color(0xF0C040).at({0, 0, 0}).frustum(0.2f, 0.22f, 0.16f, 8);
                   for (int i = 0; i < 6; ++i) {
                     const float a = static_cast<float>(i) * 1.0472f;
                     b.color(0xF0C040).at({0.19f * std::cos(a), 0.14f, 0.19f * std::sin(a)}).cone(0.05f, 0.16f, 4);
                   }
                   b.color(0xD03050).at({0, 0.08f, 0.2f}).sphere(0.04f, 5, 3);
                 },
                 "KingCrown"),
             SharedVertexLit(), {0, l.headSize + 0.02f, 0});
  }
}

}  // namespace

// Runs the phases in the order they depend on each other. The root and spine come first, the marks
// need the head, the bomb needs the chest, and the animator comes last because it measures the
// finished skeleton. The root has no parent, and the caller may attach it elsewhere, as the car
// does with its riders.
eng::Object* BuildZombie(eng::World& w, const std::string& kind) {
  // Must precede the phases, since the mesh cache takes its key from this global; a stale value
  // would dress the zombie in another kind's parts.
  gKind = kind;
  Kit k{w, kind, LookFor(kind), Tinted("zombieBody", 0xDDEFD0), {}};
  AddRootAndSpine(k);
  AddTorso(k);
  AddHead(k);
  AddArms(k);
  AddLegs(k);
  // Other kinds get no wing bones, so code using z.wingL or z.wingR has to allow for that.
  if (kind == "bat") AddWings(k);
  AddMarks(k);
  if (kind == "exploder") AddWalkingBomb(w, k.z, *k.zomb);
  AddZombieAnimator(w, k.z, kind);
  return k.z.root;
}

void RegisterZombieTemplates() {
  // The name is copied into the lambda as a string, so the template owns its kind after this loop
  // ends. A new kind needs an entry here and, unless the defaults suit it, a branch in LookFor.
  for (const char* kind : {"basic", "among", "stick", "ghoul", "bomb", "bat", "blob", "exploder", "mini", "king"})
    eng::registerTemplate(std::string("Zombie_") + kind,
                          [k = std::string(kind)](eng::World& w) { return BuildZombie(w, k); });
}

}  // namespace sr::content
