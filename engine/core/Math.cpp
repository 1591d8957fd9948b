/*
 * Converts between Euler angles, quaternions and look directions, and handles angle wrap-around.
 * The two Euler conversions must agree on one rotation order, since the matrix terms read back in
 * quatToEuler() follow from the product built in eulerToQuat().
 */
#include "engine/core/Math.h"

#include <cmath>
#include <initializer_list>

namespace eng {

quat eulerToQuat(const vec3& d) {
  const quat qx = glm::angleAxis(d.x * kDegToRad, vec3(1, 0, 0));
  const quat qy = glm::angleAxis(d.y * kDegToRad, vec3(0, 1, 0));
  const quat qz = glm::angleAxis(d.z * kDegToRad, vec3(0, 0, 1));
  return qy * qx * qz;
}

static float wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  // A tiny negative angle such as -1e-6 rounds to exactly 360 when 360 is added; this brings it
  // back to 0.
  if (a >= 360.0f) a -= 360.0f;
  return a;
}

vec3 quatToEuler(const quat& q) {
  const mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm is column-major: m[col][row]; the formulas below use row/column of the math matrix.
  const float m12 = m[2][1], m02 = m[2][0], m22 = m[2][2], m10 = m[0][1], m11 = m[1][1];
  // In this rotation order m12 equals -sin(x). Rounding can push it just past 1, where asin would
  // return NaN.
  const float sx = glm::clamp(-m12, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999995f) {
    y = std::atan2(m02, m22);
    z = std::atan2(m10, m11);
  } else {
    // Gimbal lock: put all the yaw-roll into y.
    const float m00 = m[0][0], m20 = m[0][2];
    y = std::atan2(-m20, m00);
    z = 0;
  }
  return vec3(wrap360(x * kRadToDeg), wrap360(y * kRadToDeg), wrap360(z * kRadToDeg));
}

quat lookRotation(const vec3& forward, const vec3& up) {
  const float len = glm::length(forward);
  if (len < 1e-9f) return quat(1, 0, 0, 0);
  vec3 f = forward / len;
  vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Looking straight along up: any perpendicular works; keep it stable.
    r = glm::cross(vec3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = glm::cross(vec3(1, 0, 0), f);
  }
  r = glm::normalize(r);
  const vec3 u = glm::cross(f, r);
  mat3 m;
  m[0] = r;
  m[1] = u;
  m[2] = f;
  return glm::normalize(glm::quat_cast(m));
}

float normalizeAngle180(float a) {
  a = wrap360(a);
  if (a > 180.0f) a -= 360.0f;
  return a;
}

// From 350 to a target of 10 the candidates are 10, -350 and 370; 370 is only 20 away and wins. On
// a tie the plain target stays.
float nearestWinding(float from, float target) {
  float best = target;
  for (float c : {target - 360.0f, target + 360.0f}) {
    if (std::abs(c - from) < std::abs(best - from)) best = c;
  }
  return best;
}

quat rotateTowards(const quat& from, const quat& to, float maxDegrees) {
  const float d = glm::dot(from, to);
  // q and -q are the same rotation, hence abs; the dot product gives the cosine of half the angle,
  // hence the factor 2.
  const float angle = 2.0f * std::acos(glm::clamp(std::abs(d), 0.0f, 1.0f)) * kRadToDeg;
  if (angle <= maxDegrees || angle < 1e-5f) return to;
  return glm::slerp(from, to, maxDegrees / angle);
}

}  // namespace eng
