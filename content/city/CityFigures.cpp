// The city map's mini zombies: one small figure per zombie kind, picked at random for each copy,
// and the boss figures (three bosses and the among boss). Figures are about one unit tall in
// their own space and scaled down onto the map.
#include "content/city/CityFigures.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "content/common/Build.h"
#include "engine/anim/Animation.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/ZombieMini.h"

namespace sr::content {

namespace {

// These two tints recur across the figures: kSkin fills five rows of the table below, and kEye
// lights the eyes of the humanoids, bosses included, and of the blob.
constexpr uint32_t kSkin = 0xB9E88A;
constexpr uint32_t kEye = 0xFFE25A;

struct Kind {
  const char* name;
  uint32_t shirt, pants, skin;
  float height, width;
};
// A row's index is also its mesh cache slot and its child index under the pose node. The name is
// more than a label: KindMesh picks the shape by it, so a renamed row loses its special parts.
constexpr std::array<Kind, 8> kKinds{{
    {"basic", 0x6E9ED6, 0x6A5E8A, kSkin, 1.0f, 0.42f},
    {"among", 0xD4584A, 0xB0463B, kSkin, 0.8f, 0.5f},
    {"stick", 0xC9B27A, 0x6A5B48, kSkin, 1.35f, 0.28f},
    {"ghoul", 0x5E5478, 0x46405A, 0xA9C6D4, 0.9f, 0.4f},
    {"bomb", 0x8A7A4A, 0x5A5040, kSkin, 1.0f, 0.56f},
    {"bat", 0x5E4470, 0x5E4470, 0x7A5A8A, 0.75f, 0.36f},
    {"blob", 0x8CE06A, 0x6CC04A, 0x8CE06A, 0.8f, 0.7f},
    {"exploder", 0x6A6A3A, 0x4A4438, kSkin, 1.0f, 0.44f},
}};

// A shambling humanoid: legs, torso, head, arms reaching forward (+Z), glowing eyes.
void Humanoid(eng::MeshBuilder& b, const Kind& k, float hunch) {
  const float h = k.height, w = k.width;
  // Leg, torso and head add up to 0.94 of the height. The head is centred at 0.45 of its own size
  // above the torso instead of 0.5, so it sinks slightly into the shoulders and leaves no gap.
  const float leg = h * 0.38f, torso = h * 0.34f, head = h * 0.22f;
  for (float s : {-1.0f, 1.0f}) {
    b.color(k.pants).at({s * w * 0.24f, leg * 0.5f, 0}).box({w * 0.34f, leg, w * 0.4f});
    b.color(0x2A2430).at({s * w * 0.24f, 0.03f, 0.04f}).box({w * 0.38f, 0.06f, w * 0.55f});
  }
  b.color(k.shirt).at({0, leg + torso * 0.5f, 0}, {hunch, 0, 0}).bevelBox({w, torso, w * 0.6f}, 0.04f);
  const float headY = leg + torso + head * 0.45f;
  // 0.01745 turns degrees into radians, so the head moves forward with the leaning torso. For
  // basic, hunch 8 and torso 0.34 give about 0.047; for ghoul, hunch 28 and torso 0.306 give about
  // 0.144. The head's height is not lowered by the lean.
  const float headZ = std::sin(hunch * 0.01745f) * torso;
  b.color(k.skin).at({0, headY, headZ}).bevelBox({head * 0.95f, head, head * 0.9f}, head * 0.2f);
  b.color(0x3A2E2A).at({0, headY + head * 0.5f, headZ - 0.02f}).box({head, head * 0.14f, head * 0.9f});
  for (float s : {-1.0f, 1.0f}) {
    // Arms out in front, the zombie way.
    b.color(k.skin).at({s * (w * 0.5f + 0.05f), leg + torso * 0.82f, headZ + h * 0.14f}, {90, 0, 0})
        .box({0.09f * h, h * 0.32f, 0.09f * h});
    // The face lies 0.45 head in front of the head's centre and the eyes are centred at 0.46, so
    // they stand proud of it instead of being buried.
    b.color(kEye).at({s * head * 0.2f, headY + head * 0.08f, headZ + head * 0.46f}).box({head * 0.18f, head * 0.12f, 0.02f});
  }
}

// Among and blob are built whole from fixed sizes and return early. The others start as a
// Humanoid, then get extras at fixed positions, so a new height or width in the table moves the
// body but not the extras.
void KindMesh(eng::MeshBuilder& b, const Kind& k) {
  // Held as a std::string so that the comparisons below match text, not pointers.
  const std::string n = k.name;
  if (n == "among") {
    b.color(k.shirt).at({0, 0.42f, 0}).capsule(0.26f, 0.84f, 10, 3);
    b.color(0x9ED8E8).at({0, 0.56f, 0.2f}).bevelBox({0.3f, 0.16f, 0.12f}, 0.05f);
    b.color(k.pants).at({0, 0.42f, -0.26f}).bevelBox({0.22f, 0.3f, 0.12f}, 0.03f);
    for (float s : {-1.0f, 1.0f}) b.color(k.pants).at({s * 0.12f, 0.06f, 0}).box({0.14f, 0.14f, 0.2f});
    return;
  }
  if (n == "blob") {
    b.color(k.shirt).at({0, 0.36f, 0}).sphere(0.36f, 10, 7);
    b.color(0xB4F590).at({0.14f, 0.5f, 0.24f}).sphere(0.08f, 6, 4);
    b.color(0xB4F590).at({-0.18f, 0.3f, 0.26f}).sphere(0.06f, 6, 4);
    for (float s : {-1.0f, 1.0f}) b.color(kEye).at({s * 0.1f, 0.46f, 0.33f}).sphere(0.05f, 6, 4);
    return;
  }
  Humanoid(b, k, n == "ghoul" ? 28.0f : 8.0f);
  if (n == "bomb") {
    for (int i = 0; i < 4; ++i) b.color(0xD0402E).at({-0.15f + 0.1f * static_cast<float>(i), 0.55f, 0.18f}).cylinder(0.04f, 0.22f, 6);
  } else if (n == "bat") {
    for (float s : {-1.0f, 1.0f}) {
      // The outline describes one wing only; the x scale of s mirrors it, putting the tips at 0.16
      // + 0.65 = 0.81 on either side.
      const eng::vec2 pts[] = {{0, 0}, {0.5f, 0.22f}, {0.65f, -0.02f}, {0.45f, -0.12f}, {0.28f, -0.02f}, {0.14f, -0.14f}};
      b.color(0x4A3458).at({s * 0.16f, 0.55f, -0.1f}, {0, 0, 0}, {s, 1, 1}).extrude(pts, 0.03f);
    }
  } else if (n == "exploder") {
    b.color(0x2A2A30).at({0, 0.62f, -0.22f}).sphere(0.16f, 8, 6);
    b.color(0xFF7A2A).at({0, 0.8f, -0.22f}).cylinder(0.02f, 0.12f, 4);
  } else if (n == "stick") {
    b.color(0xD8D0B0).at({0, 1.32f, 0}).cone(0.14f, 0.14f, 5);
  }
}

// The three bosses of the streets and the among boss.
void BossMesh(eng::MeshBuilder& b, int id) {
  // The among boss has to be handled before the table lookup: kBosses holds ids 0 to 2 only, and
  // id 3 would read past its end.
  if (id == 3) {
    b.color(0xC9302A).at({0, 0.5f, 0}).capsule(0.34f, 1.0f, 12, 3);
    b.color(0x9ED8E8).at({0, 0.68f, 0.26f}).bevelBox({0.4f, 0.2f, 0.14f}, 0.06f);
    b.color(0xE0F6FF).at({0.08f, 0.72f, 0.33f}).box({0.1f, 0.05f, 0.02f});
    b.color(0x8A201C).at({0, 0.5f, -0.34f}).bevelBox({0.3f, 0.4f, 0.16f}, 0.04f);
    for (float s : {-1.0f, 1.0f}) b.color(0x8A201C).at({s * 0.16f, 0.08f, 0}).box({0.18f, 0.16f, 0.26f});
    // A dented crown: the boss of the first streets.
    b.color(0xF0C040).at({0, 1.02f, 0}).frustum(0.16f, 0.19f, 0.12f, 8);
    return;
  }
  static constexpr Kind kBosses[3] = {
      {"brute", 0x8A2E5A, 0x3A2A4A, 0x9FD97A, 1.1f, 0.72f},
      {"butcher", 0xE8E0D0, 0x4A4A5A, 0xC4E8A0, 1.1f, 0.66f},
      {"spiker", 0x3A3A44, 0x2A2A30, 0x8AB8C8, 1.15f, 0.7f},
  };
  const Kind& k = kBosses[id];
  Humanoid(b, k, 14.0f);
  if (id == 0) {
    // The roll of -s * 25 degrees tips each horn outwards, away from the head's middle.
    for (float s : {-1.0f, 1.0f}) b.color(0xE8D8B0).at({s * 0.12f, 1.08f, 0.05f}, {0, 0, -s * 25}).cone(0.05f, 0.16f, 5);
    b.color(0xF0C040).at({0, 0.74f, 0.24f}).box({0.5f, 0.06f, 0.04f});
  } else if (id == 1) {
    b.color(0xB0233A).at({0.08f, 0.58f, 0.21f}).box({0.26f, 0.22f, 0.02f});  // stained apron
    b.color(0xC8CCD4).at({0.42f, 0.62f, 0.42f}, {0, 0, 20}).box({0.04f, 0.26f, 0.16f});  // cleaver
  } else {
    for (float s : {-1.0f, 1.0f})
      for (int i = 0; i < 3; ++i)
        b.color(0xD0D4DC).at({s * (0.3f + 0.05f * static_cast<float>(i)), 0.8f, -0.1f + 0.1f * static_cast<float>(i)}, {0, 0, -s * 60}).cone(0.04f, 0.18f, 4);
  }
}

// Each mesh is built on first request and kept for the life of the process, so later maps share
// it. An empty slot means not built yet.
eng::MeshPtr KindMeshPtr(size_t i) {
  static std::array<eng::MeshPtr, kKinds.size()> cache;
  if (!cache[i]) {
    eng::MeshBuilder b(std::string("Mini_") + kKinds[i].name);
    KindMesh(b, kKinds[i]);
    cache[i] = b.build();
  }
  return cache[i];
}

// The id indexes the four slots unchecked, so it must be 0 to 3.
eng::MeshPtr BossMeshPtr(int id) {
  static std::array<eng::MeshPtr, 4> cache;
  if (!cache[static_cast<size_t>(id)]) {
    eng::MeshBuilder b("MiniBoss" + std::to_string(id));
    BossMesh(b, id);
    cache[static_cast<size_t>(id)] = b.build();
  }
  return cache[static_cast<size_t>(id)];
}

// A slow shamble: the body sways and bobs, a little out of step from figure to figure.
std::shared_ptr<const eng::AnimController> MakeStand(const char* bone) {
  {
    // First and last keys are equal in both tracks, so the loop has no jump. The body rolls from
    // -7 to 7 degrees and back once per 1.6 seconds, but rises twice, at 0.4 and 1.2, as it passes
    // upright. The rise of 0.05 is in figure space: about 0.017 on the map for a mini zombie.
    auto clip = std::make_shared<eng::KeyframeClip>(1.6f);
    clip->track(bone, eng::Channel::Euler,
                {{0, {0, 0, -7}}, {0.4f, {6, 8, 0}}, {0.8f, {0, 0, 7}}, {1.2f, {6, -8, 0}}, {1.6f, {0, 0, -7}}},
                eng::Interp::Smooth);
    clip->track(bone, eng::Channel::Position,
                {{0, {0, 0, 0}}, {0.4f, {0, 0.05f, 0}}, {0.8f, {0, 0, 0}}, {1.2f, {0, 0.05f, 0}}, {1.6f, {0, 0, 0}}},
                eng::Interp::Smooth);
    auto ctrl = std::make_shared<eng::AnimController>(std::string("ZombieMini/") + bone);
    ctrl->state("Standing", clip, true);
    ctrl->entry("Standing");
    return ctrl;
  }
}
// The figure's own controller poses root/pose; a boss variation's poses its pose node.
std::shared_ptr<const eng::AnimController> StandController() {
  // Built once and shared by the figures. The path must match the node names made in FigureBody
  // and BuildMiniZombie.
  static auto c = MakeStand("root/pose");
  return c;
}
std::shared_ptr<const eng::AnimController> VariationController() {
  static auto c = MakeStand("pose");
  return c;
}

// Puts body, collider and animator on the unscaled parent and returns a scaled child for the
// visuals. The collider therefore has to apply the scale itself: at 0.34 it is 0.17 x 0.34 x 0.17,
// centred at 0.17 so that its bottom rests at the feet.
eng::Object* FigureBody(eng::World& w, eng::Object* parent, float scale, ZombieMini& z, eng::Animator*& anim) {
  z.rigid = parent->add<eng::Rigidbody>();
  z.rigid->mass = 1;
  z.rigid->isKinematic = true;
  auto* box = parent->add<eng::BoxCollider>();
  box->size = eng::vec3(0.5f, 1.0f, 0.5f) * scale;
  box->center = {0, 0.5f * scale, 0};
  z.box = box;
  anim = parent->add<eng::Animator>(StandController());
  z.anim = anim;
  return Node(w, "root", parent, {0, 0, 0}, {0, 0, 0}, eng::vec3(scale));
}

}  // namespace

void MiniKind::start() {
  // One kind per figure: a street of mixed zombies.
  if (!pose) return;
  // Whatever hangs under pose counts as a kind, so other nodes placed there would join the draw.
  const int n = pose->childCount();
  if (n == 0) return;
  const int pick = eng::random().range(0, n);
  for (int i = 0; i < n; ++i) pose->child(i)->setActive(i == pick);
}

ZombieMini* BuildMiniZombie(eng::World& w, eng::Object* parent) {
  eng::Object* o = Node(w, "zombieRef", parent);
  auto* z = o->add<ZombieMini>();
  eng::Animator* anim = nullptr;
  eng::Object* root = FigureBody(w, o, kMiniScale, *z, anim);
  z->rootObj = root;
  eng::Object* pose = Node(w, "pose", root);
  // All eight kinds hang under one pose node, so they share one animation and one collider,
  // whatever their own height. MiniKind later leaves the picked one showing.
  for (size_t i = 0; i < kKinds.size(); ++i) MeshNode(w, kKinds[i].name, pose, KindMeshPtr(i), SharedVertexLit());
  o->add<MiniKind>()->pose = pose;
  o->setActive(false);
  return z;
}

ZombieMini* BuildBossFigure(eng::World& w, eng::Object* parent) {
  // The turn of -90 degrees points the figure's +Z along -X, so the boss looks back down the road.
  eng::Object* o = Node(w, "bossZombie", parent, {0.6f, kFigureY, 0}, {0, -90, 0});
  auto* z = o->add<ZombieMini>();
  eng::Animator* anim = nullptr;
  eng::Object* root = FigureBody(w, o, kBossScale, *z, anim);
  z->rootObj = root;
  root->setActive(false);  // a boss shows only its variation
  // A sibling of root, since a child would be hidden along with it; for the same reason it carries
  // the boss scale itself.
  eng::Object* vars = Node(w, "variations", o, {0, 0, 0}, {0, 0, 0}, eng::vec3(kBossScale));
  for (int id = 0; id < 4; ++id) {
    eng::Object* v = Node(w, "variation" + std::to_string(id), vars);
    eng::Object* pose = Node(w, "pose", v);
    MeshNode(w, "body", pose, BossMeshPtr(id), SharedVertexLit());
    // The animator sits on the variation, so its path is just "pose".
    v->add<eng::Animator>(VariationController());
    v->setActive(false);
    // Appended in id order, so the list index equals the boss id. Both the figure and one
    // variation must be activated before anything shows.
    z->bossVariations.emplace_back(v);
  }
  o->setActive(false);
  return z;
}

}  // namespace sr::content
