#pragma once
// Scene-wide look the game sets: fog, ambient light and how far shadows reach.
#include "engine/core/Math.h"
#include "engine/core/System.h"

namespace eng {

class RenderSettings : public System {
 public:
  explicit RenderSettings(World&) {}

  bool fog = true;
  vec4 fogColor{0.98f, 0.70f, 0.52f, 1.0f};
  float fogStart = 25.0f;  // linear, along the view axis
  float fogEnd = 110.0f;
  // Soft hemisphere ambient: faces looking up get the sky colour, faces looking down the ground.
  vec3 ambientSky{0.56f, 0.52f, 0.62f};
  vec3 ambientGround{0.36f, 0.30f, 0.30f};
  float shadowDistance = 78.0f;  // 0 turns shadows off

  // 0 near, 1 fully fogged.
  float fogAmount(float viewDepth) const {
    if (!fog || fogEnd <= fogStart) return 0.0f;
    return clamp01((viewDepth - fogStart) / (fogEnd - fogStart));
  }
};

}  // namespace eng
