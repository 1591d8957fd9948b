#pragma once
// Effect templates and the parts every blast shares.
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Mesh.h"

namespace eng {
class ParticleSystem;
class World;
}  // namespace eng

namespace sr {
class GrenadePiece;
}

namespace sr::content {

struct BlastRefs {
  std::vector<eng::Ref<GrenadePiece>> pieces;
  eng::Ref<eng::ParticleSystem> particles;
  eng::Ref<eng::Object> groundMarker;
};

// Debris templates, the burst and the scorch mark under parent.
BlastRefs BuildBlastParts(eng::World& w, eng::Object* parent, float scale = 1.0f);
eng::MeshPtr DebrisMesh(int variant);

void RegisterEffectTemplates();

}  // namespace sr::content
