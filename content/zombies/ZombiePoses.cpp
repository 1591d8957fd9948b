/*
 * Turns a pose kind and a time into local transforms on a zombie's bones. ApplyPose works out the
 * walk pose, lets the chosen kind adjust or replace it as plain numbers, and only then writes hips
 * and limbs. No state is kept between calls, so the same rig and arguments give the same pose. A
 * rig comes from a name search under a root, or from a template rig given new bone pointers.
 */
#include "content/zombies/ZombiePoses.h"

#include "content/common/Rotation.h"

#include <cmath>

namespace sr::content {

namespace {

constexpr float kTau = 6.2831853f;

// Smoothstep: clamped to 0 and 1 and flat at both ends, so eased motions start and stop without a
// jerk. Ease(0.25) is 0.0625 * 2.5, about 0.16.
float Ease(float t) { return t <= 0 ? 0 : (t >= 1 ? 1 : t * t * (3 - 2 * t)); }
float Mix(float a, float b, float t) { return a + (b - a) * t; }

// The rotation that turns an arm built along `axis` to point along `dir` (chest frame).
eng::quat Aim(const eng::vec3& axis, const eng::vec3& dir) { return FromTo(axis, dir); }

void Rot(eng::Object* o, const eng::vec3& e) {
  if (o) o->setLocalEulerAngles(e);
}

// The hips carry the body; geom's pelvis mesh follows them about the same pivot.
void Hips(const PoseRig& r, const eng::vec3& offset, const eng::vec3& euler) {
  r.hips->setLocalPosition(r.hipRest + offset);
  r.hips->setLocalEulerAngles(euler);
  if (r.geom) {
    const eng::quat q = eng::eulerToQuat(euler);
    r.geom->setLocalRotation(q);
    // Makes geom turn about the hips instead of its own origin: at unit scale the point hipRest
    // lands on hipRest + offset whatever q is. Without rotation the hipRest terms cancel and only
    // the offset remains.
    r.geom->setLocalPosition(r.hipRest + offset - q * r.hipRest);
  }
}

struct Limbs {
  eng::vec3 armL{0, -0.2f, 1}, armR{0, -0.2f, 1};  // directions in the chest frame
  float foreL = 0, foreR = 0;                      // elbow bend, degrees
  float thighL = 0, thighR = 0, shinL = 0, shinR = 0;
  float spineX = 0, spineZ = 0, headX = 0, headZ = 0;
  float wing = 0;
};

void Write(const PoseRig& r, const Limbs& l) {
  Rot(r.spine, {r.hunch + l.spineX, 0, l.spineZ});
  Rot(r.head, {l.headX, 0, l.headZ});
  if (r.armL) r.armL->setLocalRotation(Aim(r.axisL, l.armL));
  if (r.armR) r.armR->setLocalRotation(Aim(r.axisR, l.armR));
  Rot(r.foreL, {-l.foreL, 0, 0});
  Rot(r.foreR, {-l.foreR, 0, 0});
  Rot(r.thighL, {l.thighL, 0, 0});
  Rot(r.thighR, {l.thighR, 0, 0});
  Rot(r.shinL, {l.shinL, 0, 0});
  Rot(r.shinR, {l.shinR, 0, 0});
  Rot(r.wingL, {0, 0, l.wing});
  Rot(r.wingR, {0, 0, -l.wing});
}

Limbs WalkLimbs(const PoseRig& r, float t) {
  Limbs l;
  const float period = r.style == 3 ? 0.7f : 1.0f;
  const float p = t / period * kTau;
  const float s = std::sin(p);
  l.thighL = 24 * s;
  l.thighR = -24 * s;
  // The base of 18 keeps the bend between 0 and 36 degrees, so it never turns negative. The extra
  // 3.1416 below puts the right shin half a cycle away.
  l.shinL = 18 + 18 * std::sin(p + 1.4f);
  l.shinR = 18 + 18 * std::sin(p + 1.4f + 3.1416f);
  l.spineZ = 5 * std::sin(p * 0.5f);
  l.headZ = 8 * std::sin(p * 0.5f + 0.6f);
  l.headX = 6 + 4 * std::sin(p);
  // Arms reach forward and sway.
  l.armL = {-0.15f, -0.1f + 0.12f * std::sin(p + 0.5f), 1};
  l.armR = {0.15f, -0.05f + 0.12f * std::sin(p + 2.5f), 1};
  l.foreL = 10 + 8 * std::sin(p);
  l.foreR = 12 - 8 * std::sin(p);
  if (r.style == 1) {  // bat: hover and flap, legs dangle
    l = Limbs{};
    l.wing = 35 * std::sin(t * kTau * 3.0f);
    l.thighL = l.thighR = 15;
    l.shinL = l.shinR = 25;
    l.armL = {-0.4f, -0.6f, 0.6f};
    l.armR = {0.4f, -0.6f, 0.6f};
  }
  if (r.style == 2) {  // blob: a wobble, arms out
    l = Limbs{};
    l.spineZ = 8 * std::sin(p);
    l.armL = {-1, 0.2f + 0.3f * std::sin(p * 2), 0.4f};
    l.armR = {1, 0.2f - 0.3f * std::sin(p * 2), 0.4f};
  }
  return l;
}

float Bob(const PoseRig& r, float t) {
  if (r.style == 1) return 0.12f * std::sin(t * kTau * 1.5f);
  // The absolute value gives two rises per stride: with a period of 1 they peak at 0.25 and 0.75,
  // when the thighs are furthest apart. The period must match WalkLimbs to stay in step.
  return 0.04f * std::abs(std::sin(t / (r.style == 3 ? 0.7f : 1.0f) * kTau));
}

}  // namespace

PoseRig FindPoseRig(eng::Object& root, int style, float hunch) {
  PoseRig r;
  r.geom = root.find("geom");
  r.hips = root.findDeep("hips");
  r.spine = root.findDeep("spine");
  r.chest = root.findDeep("chest");
  r.head = root.findDeep("head");
  r.armL = root.findDeep("armLeft");
  r.armR = root.findDeep("armRight");
  r.foreL = root.findDeep("foreLeft");
  r.foreR = root.findDeep("foreRight");
  r.thighL = root.findDeep("thighLeft");
  r.thighR = root.findDeep("thighRight");
  r.shinL = root.findDeep("shinLeft");
  r.shinR = root.findDeep("shinRight");
  r.wingL = root.findDeep("wingLeft");
  r.wingR = root.findDeep("wingRight");
  r.style = style;
  r.hunch = hunch;
  // Read from the live bone, so find the rig before a pose has moved the hips, or the shifted
  // position becomes the rest.
  if (r.hips) r.hipRest = r.hips->localPosition();
  // The forearm's offset along the upper arm is the arm's mesh axis.
  if (r.foreL && glm::length(r.foreL->localPosition()) > 1e-4f) r.axisL = r.foreL->localPosition();
  if (r.foreR && glm::length(r.foreR->localPosition()) > 1e-4f) r.axisR = r.foreR->localPosition();
  return r;
}

const std::vector<PoseClip>& ZombieClips() {
  static const std::vector<PoseClip> clips = {
      {"Idle", PoseKind::Walk, 1.0f, true, nullptr},
      {"Spawn", PoseKind::Spawn, 0.6f, false, "Idle"},
      {"WasHitHead", PoseKind::HitHead, 0.35f, false, "Idle"},
      {"WasHit2", PoseKind::Hit, 0.3f, false, "Idle"},
      {"Death", PoseKind::DeathBack, 1.0f, false, nullptr},
      {"Death1", PoseKind::DeathFront, 1.0f, false, nullptr},
      {"Death2", PoseKind::DeathCrumple, 1.1f, false, nullptr},
      {"Eat", PoseKind::Eat, 0.6f, true, nullptr},
      {"Standing", PoseKind::Stand, 2.0f, true, nullptr},
      {"Dead", PoseKind::Dead, 0.6f, false, nullptr},
  };
  return clips;
}

void ApplyPose(const PoseRig& r, PoseKind kind, float t, float length) {
  // Hips() uses r.hips without a null test and relies on this return. Bones that ok() does not
  // check may be null.
  if (!r.ok()) return;
  // Progress through the state, stopping at 1 so that later times hold the final pose; a length of
  // zero or less goes straight there.
  const float u = length > 0 ? std::fmin(t / length, 1.0f) : 1.0f;
  Limbs l = WalkLimbs(r, t);
  // The bob is only a starting value: each kind that resets the limbs below also sets hipOff.y,
  // otherwise the walk's bounce would show through.
  eng::vec3 hipOff(0, Bob(r, t), 0), hipRot(0);
  switch (kind) {
    case PoseKind::Walk:
      break;
    case PoseKind::Spawn: {
      // Rise out of a crouch, arms flung up.
      const float k = Ease(u);
      l = Limbs{};
      l.thighL = l.thighR = Mix(-70, -10, k);
      l.shinL = l.shinR = Mix(110, 20, k);
      hipOff.y = Mix(-0.45f, 0, k) * r.hipRest.y;
      l.armL = {-0.3f, Mix(0.9f, -0.1f, k), 0.5f};
      l.armR = {0.3f, Mix(0.9f, -0.1f, k), 0.5f};
      l.spineX = Mix(35, 0, k);
      break;
    }
    case PoseKind::HitHead: {
      // Half a sine wave: 0 at the start, 1 halfway, about 0 at the end. Applied on top of the
      // walk values, the flinch fades back into the walk.
      const float k = std::sin(u * 3.1416f);
      l.headX -= 40 * k;
      l.spineX -= 18 * k;
      l.armL.y += 0.5f * k;
      l.armR.y += 0.5f * k;
      break;
    }
    case PoseKind::Hit: {
      const float k = std::sin(u * 3.1416f);
      l.spineX -= 22 * k;
      l.spineZ += 10 * k;
      hipOff.x = 0;
      hipOff.z = -0.08f * k;
      break;
    }
    case PoseKind::DeathBack:
    case PoseKind::DeathFront:
    case PoseKind::DeathCrumple: {
      const float k = Ease(u);
      const float dir = kind == PoseKind::DeathFront ? 1.0f : -1.0f;
      l = Limbs{};
      l.armL = {-0.6f, Mix(-0.2f, 0.4f, k), Mix(1, -0.3f, k)};
      l.armR = {0.6f, Mix(-0.2f, 0.6f, k), Mix(1, -0.2f, k)};
      l.headX = dir * 25 * k;
      if (kind == PoseKind::DeathCrumple) {
        l.thighL = l.thighR = -80 * k;
        l.shinL = l.shinR = 140 * k;
        hipOff.y = -0.75f * r.hipRest.y * k;
        // The sideways roll waits until u is 0.4, then eases over the remaining 0.6: at u = 0.7 it
        // has reached Ease(0.5), 35 of its 70 degrees.
        hipRot = {20 * k, 0, 70 * Ease(std::fmax(u - 0.4f, 0) / 0.6f)};
        hipOff.x = -0.3f * k;
      } else {
        hipRot = {dir * 88 * k, 0, 0};
        hipOff.y = -0.8f * r.hipRest.y * k;
        hipOff.z = dir * 0.3f * k;
        l.thighL = -10 * k;
        l.thighR = 8 * k;
        l.shinL = 15 * k;
      }
      break;
    }
    case PoseKind::Eat: {
      // The 0.6 equals the Eat clip's length in ZombieClips, so a loop holds one whole sine cycle
      // and wraps smoothly. Change both together.
      const float p = t / 0.6f * kTau;
      l = Limbs{};
      l.thighL = l.thighR = -60;
      l.shinL = l.shinR = 100;
      hipOff.y = -0.35f * r.hipRest.y;
      l.spineX = 40 + 8 * std::sin(p);
      l.headX = 20 + 12 * std::sin(p + 1);
      l.armL = {-0.2f, 0.1f + 0.4f * std::sin(p), 0.8f};
      l.armR = {0.2f, 0.1f - 0.4f * std::sin(p), 0.8f};
      l.foreL = l.foreR = 70;
      break;
    }
    case PoseKind::Stand: {
      const float p = t / 2.0f * kTau;
      l = Limbs{};
      l.spineX = 4 * std::sin(p);
      l.headZ = 6 * std::sin(p * 0.5f);
      l.armL = {-0.2f, -1, 0.15f};
      l.armR = {0.2f, -1, 0.15f};
      hipOff.y = 0;
      break;
    }
    case PoseKind::Dead: {
      const float k = Ease(u);
      l = Limbs{};
      hipRot = {-85 * k, 0, 10 * k};
      hipOff.y = -0.85f * r.hipRest.y * k;
      l.armL = {-1, 0.3f, -0.2f};
      l.armR = {1, 0.5f, 0};
      l.headX = -20 * k;
      break;
    }
  }
  Hips(r, hipOff, hipRot);
  Write(r, l);
}

}  // namespace sr::content

namespace sr::content {

// PoseRigFrom reads bones by their index in this list, so a path added or moved here needs the
// same change there. Index 7, for example, is the left forearm.
const std::vector<std::string>& PoseBonePaths() {
  static const std::vector<std::string> paths = {
      "geom",
      "rig/hips",
      "rig/hips/spine",
      "rig/hips/spine/chest",
      "rig/hips/spine/chest/head",
      "rig/hips/spine/chest/armLeft",
      "rig/hips/spine/chest/armRight",
      "rig/hips/spine/chest/armLeft/foreLeft",
      "rig/hips/spine/chest/armRight/foreRight",
      "rig/hips/thighLeft",
      "rig/hips/thighRight",
      "rig/hips/thighLeft/shinLeft",
      "rig/hips/thighRight/shinRight",
      "rig/hips/spine/chest/wingLeft",
      "rig/hips/spine/chest/wingRight",
  };
  return paths;
}

PoseRig PoseRigFrom(const PoseRig& c, eng::Object* const* b) {
  // Copying first keeps hipRest, arm axes, hunch and style from the template, which matters when
  // the new hips are already mid-pose. b must hold at least 15 entries; null ones are stored as
  // they are, and ok() tells whether the rig can be posed.
  PoseRig r = c;
  r.geom = b[0];
  r.hips = b[1];
  r.spine = b[2];
  r.chest = b[3];
  r.head = b[4];
  r.armL = b[5];
  r.armR = b[6];
  r.foreL = b[7];
  r.foreR = b[8];
  r.thighL = b[9];
  r.thighR = b[10];
  r.shinL = b[11];
  r.shinR = b[12];
  r.wingL = b[13];
  r.wingR = b[14];
  return r;
}

}  // namespace sr::content
