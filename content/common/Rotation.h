#pragma once
// The shortest rotation turning one direction into another.
#include <cmath>

#include "engine/core/Math.h"

namespace sr::content {

inline eng::quat FromTo(const eng::vec3& from, const eng::vec3& to) {
  const eng::vec3 a = glm::normalize(from), b = glm::normalize(to);
  const float d = glm::dot(a, b);
  if (d > 0.99999f) return eng::quat(1, 0, 0, 0);
  if (d < -0.99999f) {
    // Opposite: half a turn about any axis at right angles to a.
    eng::vec3 axis = glm::cross(eng::vec3(1, 0, 0), a);
    if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(eng::vec3(0, 1, 0), a);
    return glm::angleAxis(3.14159265f, glm::normalize(axis));
  }
  const eng::vec3 c = glm::cross(a, b);
  const float s = std::sqrt((1 + d) * 2);
  return glm::normalize(eng::quat(s * 0.5f, c.x / s, c.y / s, c.z / s));
}

}  // namespace sr::content
