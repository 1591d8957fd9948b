// The exploder carries a big bomb in its arms; its own blast goes off when it dies.
#include "content/common/Build.h"
#include "content/zombies/Effects.h"
#include "content/zombies/ZombieAnims.h"
#include "engine/physics/Physics.h"
#include "game/combat/Grenade.h"
#include "game/enemies/Zombie.h"

namespace sr::content {

// Needs z.chest and z.root, so the skeleton must exist before this runs.
void AddWalkingBomb(eng::World& w, const ZombieBones& z, Zombie& zomb) {
  static eng::MeshPtr bombMesh = [] {
    eng::MeshBuilder b("WalkingBomb");
    b.color(0x2A2A34).at({0, 0, 0}).sphere(0.42f, 10, 8);
    b.color(0x3A3A48).at({0, 0.42f, 0}).cylinder(0.14f, 0.14f, 8);
    b.color(0x8A6A3A).at({0.05f, 0.56f, 0}, {0, 0, -30}).cylinder(0.025f, 0.22f, 5);
    b.color(0xF04A2A).at({0.11f, 0.66f, 0}, {90, 0, 0}).sphere(0.05f, 5, 3);
    b.color(0xE8D050).at({0, 0.05f, 0.4f}).box({0.3f, 0.08f, 0.04f});
    return b.build();
  }();
  // Held against the chest.
  eng::Object* bomb = MeshNode(w, "bomb", z.chest, bombMesh, SharedVertexLit(), {0, 0.05f, 0.5f});
  // Hung on the root rather than the chest, so the blast does not sway with the spine as the
  // visible bomb does.
  eng::Object* holder = Node(w, "myGrenade", z.root, {0, 0.5f, 0});
  auto* ex = holder->add<GrenadeExploder>();
  // The 1.5 multiplies with the root's own scale of 1.05 * 1.5, which makes the burst about 2.36
  // times its plain size.
  BlastRefs blast = BuildBlastParts(w, holder, 1.5f);
  ex->pieces = blast.pieces;
  ex->particles = blast.particles;
  ex->groundMarker = blast.groundMarker;
  ex->bomb = bomb;
  ex->zomb = &zomb;
  // The link runs both ways: the exploder knows its carrier, and the zombie can reach its blast.
  zomb.myGrenade = ex;
}

}  // namespace sr::content
