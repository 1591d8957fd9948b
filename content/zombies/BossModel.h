#pragma once
// The boss template "ZombieBoss": a giant zombie on one skeleton with three bodies to wear in
// turn, the dumpster beast of the first city's boss street, the zombie it throws, its eyes, its
// shout, its bursts and the chest it leaves behind.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class World;
}

namespace sr::content {

// On a body variation: the variation's parts sit on the shared bones, so they follow it in and
// out of sight.
class BodyParts : public eng::ComponentT<BodyParts> {
 public:
  static constexpr const char* kTypeName = "BodyParts";
  std::vector<eng::Ref<eng::Object>> parts;

  void onEnable() override { Show(true); }
  void onDisable() override { Show(false); }
  void describe(eng::Describer& d) override { d.field("parts", parts); }

 private:
  void Show(bool on) {
    for (auto& p : parts)
      if (p) p->setActive(on);
  }
};

// Bone paths of the two skeletons under the boss's root (animation clips address them so).
const std::vector<std::string>& BossBonePaths();
const std::vector<std::string>& AmongBonePaths();

eng::Object* BuildZombieBoss(eng::World& w);
void RegisterBossTemplates();

}  // namespace sr::content
