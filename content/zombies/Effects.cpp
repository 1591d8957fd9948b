// Effect templates of combat: the death burst and hit sparks of a zombie, a body fragment, the
// mark where a shot landed, and the parts of a blast.
#include "content/zombies/Effects.h"

#include "content/common/Build.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Layers.h"
#include "game/combat/Grenade.h"
#include "game/combat/TouchDragger.h"
#include "game/core/DelayDestroyer.h"
#include "game/enemies/ChunkSticker.h"
#include "game/enemies/Debris.h"

namespace sr::content {

namespace {

// Spawning this does not start the burst: playOnAwake is off, so the particles wait for an
// explicit start. The object carries a DelayDestroyer, which the hit sparks below do without.
eng::Object* ExplodeZombieParticle(eng::World& w) {
  eng::Object* o = Node(w, "ExplodeZombieParticle", nullptr);
  auto* ps = o->add<eng::ParticleSystem>(eng::ParticleSystem(eng::ParticlePreset::Burst, eng::rgb(0x8EE06A)));
  ps->playOnAwake = false;
  ps->palette = {eng::rgb(0x8EE06A), eng::rgb(0xB0233A), eng::rgb(0x6A3A4A)};
  o->add<DelayDestroyer>();
  return o;
}

eng::Object* HitZombieParticle(eng::World& w) {
  eng::Object* o = Node(w, "HitZombieParticle", nullptr);
  auto* ps = o->add<eng::ParticleSystem>(eng::ParticleSystem(eng::ParticlePreset::Sparks, eng::rgb(0xC8F07A)));
  ps->playOnAwake = false;
  return o;
}

eng::Object* Fragment(eng::World& w) {
  // Built on the first call and kept in a static, so the many fragments of a kill share one mesh
  // and differ by their objects alone.
  static eng::MeshPtr chunk = [] {
    eng::MeshBuilder b("Fragment");
    b.color(eng::vec4(1)).at({0, 0, 0}, {12, 30, 8}).bevelBox({0.22f, 0.18f, 0.2f}, 0.04f);
    return b.build();
  }();
  eng::Object* o = Node(w, "ExplodeFragment", nullptr);
  o->layer = Layers::kIgnoreRay;
  o->add<ExplodeFragment>();
  // Thirty of these fly from every kill: a light body, not a rigid body in the physics world.
  auto* db = o->add<Debris>();
  // A little under half the chunk's 0.18 height. Keep the two in step when resizing the mesh.
  db->radius = 0.08f;
  db->spin = {240, 90, 160};
  MeshNode(w, "mesh", o, chunk, Tinted("blood", pal::kBlood));
  return o;
}

eng::Object* BulletHitTest(eng::World& w) {
  eng::Object* o = Node(w, "BulletHitTest", nullptr);
  o->add<BulletHitContact>();
  auto* ps = o->add<eng::ParticleSystem>(eng::ParticleSystem(eng::ParticlePreset::Sparks, eng::rgb(0xFFE08A)));
  // Unlike the other effects here, this one leaves playOnAwake at its default and caps the
  // particle count at 12 to keep a shot's mark small.
  ps->maxParticles = 12;
  return o;
}

}  // namespace

eng::MeshPtr DebrisMesh(int variant) {
  // The first call builds all three meshes, whichever variant it asks for; later calls just hand
  // out the shared pointers.
  static eng::MeshPtr meshes[3] = {
      [] {
        eng::MeshBuilder b("Debris0");
        b.color(eng::vec4(1)).at({0, 0, 0}, {20, 10, 5}).bevelBox({0.25f, 0.2f, 0.22f}, 0.05f);
        return b.build();
      }(),
      [] {
        eng::MeshBuilder b("Debris1");
        b.slot(0).color(0x6A5A5A).at({0, 0, 0}).box({0.3f, 0.12f, 0.2f});
        // This variant paints two slots, so its renderer needs two materials. The white vertex
        // colour leaves the hue of slot 1 to the material's tint.
        b.slot(1).color(eng::vec4(1)).at({0, 0.1f, 0}).sphere(0.12f, 6, 4);
        return b.build();
      }(),
      [] {
        eng::MeshBuilder b("Debris2");
        b.color(eng::vec4(1)).at({0, 0, 0}, {0, 45, 30}).cone(0.16f, 0.3f, 4);
        return b.build();
      }(),
  };
  // The remainder wraps larger numbers, so variant 4 gives mesh 1. The argument must not be
  // negative, because the remainder would then be negative too.
  return meshes[variant % 3];
}

// Builds three hidden pieces, the burst and the hidden scorch mark as children of parent, and
// returns references for the caller to wire into its exploder. The scale goes to the burst and the
// mark, not to the pieces.
BlastRefs BuildBlastParts(eng::World& w, eng::Object* parent, float scale) {
  BlastRefs r;
  // Debris templates, hidden; copies are coloured like the zombies.
  for (int i = 0; i < 3; ++i) {
    eng::Object* p = Node(w, "piece" + std::to_string(i), parent);
    p->layer = Layers::kIgnoreRay;
    p->add<GrenadePiece>();
    auto* db = p->add<Debris>();
    db->radius = 0.12f;
    db->spin = {200, 140, 60};
    std::vector<eng::MaterialPtr> slots;
    // Matches the slots of DebrisMesh(1): dark base first, body colour second. The other two
    // meshes have a single slot.
    if (i == 1) slots = {Tinted("debrisDark", 0x5A4A4A), Tinted("debrisBody", 0xB9D99A)};
    else slots = {Tinted("debrisBody", 0xB9D99A)};
    eng::Object* mesh = Node(w, "mesh", p);
    mesh->add<eng::MeshRenderer>(DebrisMesh(i), slots);
    // Inactive because this is a pattern to copy, so a copy has to be activated before it shows.
    p->setActive(false);
    r.pieces.emplace_back(p->get<GrenadePiece>());
  }
  eng::Object* fx = Node(w, "blast", parent, {0, 0, 0}, {0, 0, 0}, eng::vec3(scale));
  auto* ps = fx->add<eng::ParticleSystem>(eng::ParticleSystem(eng::ParticlePreset::Fireworks, eng::rgb(0xFFB040)));
  ps->playOnAwake = false;
  ps->palette = {eng::rgb(0xFFE07A), eng::rgb(0xFF8A3A), eng::rgb(0xD04A3A), eng::rgb(0x5A4A5A)};
  r.particles = ps;
  static eng::MeshPtr scorch = [] {
    eng::MeshBuilder b("Scorch");
    b.color(eng::rgb(0x1E1820, 0.75f)).at({0, 0, 0}).cylinder(1.6f, 0.02f, 10);
    // Raised by 0.005 so that its top lies at 0.015, above the larger disc's 0.010. Level tops
    // would flicker where the two discs overlap.
    b.color(eng::rgb(0x2E2228, 0.6f)).at({0.5f, 0.005f, 0.3f}).cylinder(1.0f, 0.02f, 7);
    return b.build();
  }();
  eng::Object* mark = MeshNode(w, "groundMarker", parent, scorch, Tinted("scorch", 0xFFFFFF, 0.8f),
                               {0, 0.03f, 0}, {0, 0, 0}, eng::vec3(scale));
  mark->add<DelayDestroyer>();
  // Hidden until a blast needs it, otherwise the scorch would show under a bomb that has not gone
  // off.
  mark->setActive(false);
  r.groundMarker = mark;
  return r;
}

void RegisterEffectTemplates() {
  eng::registerTemplate("ExplodeZombieParticle", ExplodeZombieParticle);
  eng::registerTemplate("HitZombieParticle", HitZombieParticle);
  eng::registerTemplate("ExplodeFragment", Fragment);
  eng::registerTemplate("BulletHitTest", BulletHitTest);
}

}  // namespace sr::content
