#pragma once
// On an object with a particle system: when that system starts playing, its companions start
// with it (a fireball, its smoke and its sparks), so the game plays one effect by its name.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"

namespace sr::content {

class EffectGroup : public eng::ComponentT<EffectGroup> {
 public:
  static constexpr const char* kTypeName = "EffectGroup";
  std::vector<eng::Ref<eng::ParticleSystem>> members;

  void update(float) override {
    auto* lead = object()->get<eng::ParticleSystem>();
    if (!lead) return;
    const bool playing = lead->isPlaying();
    // A start, or a restart that set the clock back.
    if (playing && (!wasPlaying_ || lead->time() < lastTime_))
      for (auto& m : members)
        if (m) m->play();
    wasPlaying_ = playing;
    lastTime_ = lead->time();
  }
  void describe(eng::Describer& d) override { d.field("members", members); }

 private:
  bool wasPlaying_ = false;
  float lastTime_ = 0;
};

}  // namespace sr::content
