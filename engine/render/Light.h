#pragma once
// The sun: a directional light shining along its object's +Z.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Light : public ComponentT<Light> {
 public:
  static constexpr const char* kTypeName = "Light";

  vec3 color{1.0f, 0.93f, 0.82f};
  float intensity = 1.0f;
  bool shadows = true;
  float shadowStrength = 0.75f;  // 1 = shadowed areas get ambient only

  vec3 direction() const;
  // The first active and enabled light of the world, or null.
  static Light* sun(const World& world);

  void describe(Describer& d) override {
    d.field("color", color);
    d.field("intensity", intensity);
    d.field("shadows", shadows);
    d.field("shadowStrength", shadowStrength);
  }
};

}  // namespace eng
