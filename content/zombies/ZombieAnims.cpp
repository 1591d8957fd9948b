/*
 * Gives a zombie its animator, whose clips are computed by pose functions instead of being read
 * from keyframes. The first zombie of a kind has its bind pose measured and a controller built
 * from it; later ones share that controller through a cache.
 */
#include "content/zombies/ZombieAnims.h"

#include <map>
#include <memory>

#include "content/zombies/ZombiePoses.h"
#include "engine/anim/Animation.h"

namespace sr::content {

namespace {

// Kinds not named here, "king" and "exploder" among them, move in style 0.
int StyleOf(const std::string& kind) {
  if (kind == "bat") return 1;
  if (kind == "blob") return 2;
  if (kind == "among" || kind == "mini") return 3;
  return 0;
}

// One controller per kind: its clips know the kind's bind pose.
std::shared_ptr<const eng::AnimController> ControllerFor(const ZombieBones& z, const std::string& kind) {
  static std::map<std::string, std::shared_ptr<const eng::AnimController>> cache;
  auto it = cache.find(kind);
  if (it != cache.end()) return it->second;
  // Measured on the first zombie of the kind, so the skeleton must be complete and still unposed
  // here.
  PoseRig c = FindPoseRig(*z.root, StyleOf(kind), z.spine ? z.spine->localEulerAngles().x : 0);
  auto ctrl = std::make_shared<eng::AnimController>("Zombie_" + kind);
  for (const PoseClip& clip : ZombieClips()) {
    const PoseKind k = clip.kind;
    const float len = clip.length;
    auto pc = std::make_shared<eng::ProceduralClip>(len, PoseBonePaths(), [c, k, len](const eng::PoseTarget& t, float time) {
      eng::Object* bones[15];
      for (size_t i = 0; i < 15; ++i) bones[i] = t.bone(i);
      // The clip is shared, so the bones come from the animated target on each call, while the
      // captured rig supplies the bind pose.
      ApplyPose(PoseRigFrom(c, bones), k, time, len);
    });
    ctrl->state(clip.name, pc, clip.loop, clip.next ? clip.next : "");
  }
  ctrl->entry("Idle");
  cache.emplace(kind, ctrl);
  return ctrl;
}

}  // namespace

void AddZombieAnimator(eng::World&, const ZombieBones& z, const std::string& kind) {
  z.root->add<eng::Animator>(ControllerFor(z, kind));
}

}  // namespace sr::content
