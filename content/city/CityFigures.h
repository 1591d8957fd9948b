#pragma once
// The city map's figures: the mini zombie template of a street line and the boss figure.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace sr {
class ZombieMini;
}

namespace sr::content {

// Figure sizes on the map, and the height of the road surface they stand on.
inline constexpr float kMiniScale = 0.34f;
inline constexpr float kBossScale = 0.62f;
inline constexpr float kFigureY = 0.613f;

// On a mini zombie: shows one kind, picked at random when it first runs.
class MiniKind : public eng::ComponentT<MiniKind> {
 public:
  static constexpr const char* kTypeName = "MiniKind";
  eng::Ref<eng::Object> pose;
  void start() override;
  void describe(eng::Describer& d) override { d.field("pose", pose); }
};

// Inactive templates under parent.
ZombieMini* BuildMiniZombie(eng::World& w, eng::Object* parent);
ZombieMini* BuildBossFigure(eng::World& w, eng::Object* parent);

}  // namespace sr::content
