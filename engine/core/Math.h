#pragma once
// Spatial conventions: left-handed, Y up, Z forward, X right. Euler angles are degrees applied
// z, then x, then y (R = Ry * Rx * Rz).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using glm::mat3;
using glm::mat4;
using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

quat eulerToQuat(const vec3& degrees);
// x in [0,90] or [270,360), y and z in [0,360).
vec3 quatToEuler(const quat& q);
// +Z towards dir, with up as the preferred up.
quat lookRotation(const vec3& forward, const vec3& up = vec3(0, 1, 0));
// The signed angle normalised to (-180, 180].
float normalizeAngle180(float degrees);
// The value among target-360, target, target+360 nearest to from.
float nearestWinding(float from, float target);
// Rotates from towards to by at most maxDegrees.
quat rotateTowards(const quat& from, const quat& to, float maxDegrees);

inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace eng
