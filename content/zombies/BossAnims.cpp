// The boss's animation states as poses of time: the giant's heavy walk, its idle snarl, the
// throw, the lunge at the vehicle and its fall; the dumpster beast's waddle with a chattering
// lid, and its death with the lid flung open.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/zombies/BossModel.h"
#include "engine/anim/Animation.h"
#include "engine/core/World.h"

namespace sr::content {

namespace {

using eng::vec3;

constexpr float kTau = 6.2831853f;
// Hip height is the standing level that poses offset from; the hunch is added to the spine in
// Write, so a pose with spineX at 0 still leans 14 degrees.
constexpr float kHipY = 0.58f, kHunch = 14.0f;
constexpr float kAmongHipY = 0.3f;

// Clamped ease with zero slope at both ends: 0.25 gives about 0.16, 0.5 gives 0.5. The clamp lets
// Span hold at 0 before its window and at 1 after it.
float Smooth(float t) { return t <= 0 ? 0 : (t >= 1 ? 1 : t * t * (3 - 2 * t)); }
// Does not clamp t; the callers pass values from Span, which stay within 0 to 1.
float Mix(float a, float b, float t) { return a + (b - a) * t; }
// The share of [a, b] that t has covered, eased.
float Span(float t, float a, float b) { return Smooth((t - a) / (b - a)); }

// A missing bone is skipped, so the rest of the pose still applies.
void Rot(eng::Object* o, const vec3& e) {
  if (o) o->setLocalEulerAngles(e);
}

// --- the giant ---
enum Giant { GHips, GSpine, GChest, GHead, GArmL, GArmR, GForeL, GForeR, GThighL, GThighR, GShinL, GShinR, GCount };

// One full pose in degrees, with positions for the hips only. Each pose function starts from these
// defaults, so a field it leaves alone returns to neutral instead of keeping the value of an
// earlier frame.
struct GiantPose {
  vec3 hips{0, kHipY, 0}, hipsRot{0};
  float spineX = 0, spineZ = 0, chestY = 0, headX = 0, headZ = 0;
  // Arms: x swings forward when negative, z lifts sideways; forearm bends forward when negative.
  vec3 armL{0, 0, 8}, armR{0, 0, -8};
  float foreL = -15, foreR = -15;
  float thighL = 0, thighR = 0, shinL = 0, shinR = 0;
};

void Write(const eng::PoseTarget& t, const GiantPose& p) {
  if (eng::Object* h = t.bone(GHips)) {
    h->setLocalPosition(p.hips);
    h->setLocalEulerAngles(p.hipsRot);
  }
  Rot(t.bone(GSpine), {kHunch + p.spineX, 0, p.spineZ});
  Rot(t.bone(GChest), {0, p.chestY, 0});
  Rot(t.bone(GHead), {p.headX, 0, p.headZ});
  Rot(t.bone(GArmL), p.armL);
  Rot(t.bone(GArmR), p.armR);
  Rot(t.bone(GForeL), {p.foreL, 0, 0});
  Rot(t.bone(GForeR), {p.foreR, 0, 0});
  Rot(t.bone(GThighL), {p.thighL, 0, 0});
  Rot(t.bone(GThighR), {p.thighR, 0, 0});
  Rot(t.bone(GShinL), {p.shinL, 0, 0});
  Rot(t.bone(GShinR), {p.shinR, 0, 0});
}

// A heavy stomp: long strides, the body dropping onto each foot, arms swinging low.
GiantPose Walk(float t) {
  GiantPose p;
  // The 1.4 s period equals the clip length given in AddBossAnimators, so the loop closes without
  // a jump; change both together.
  const float ph = t / 1.4f * kTau, s = std::sin(ph);
  p.thighL = -26 * s;
  p.thighR = 26 * s;
  // Swings between 0 and 40, so the knee never bends the wrong way. The other shin runs half a
  // cycle later.
  p.shinL = 20 + 20 * std::sin(ph + 1.3f);
  p.shinR = 20 + 20 * std::sin(ph + 1.3f + 3.1416f);
  // The absolute cosine dips the hips twice per cycle, once per step, from 0.58 down to 0.55.
  p.hips.y = kHipY - 0.03f * std::abs(std::cos(ph));
  p.hipsRot = {0, 6 * s, 3 * std::cos(ph)};
  p.spineZ = -4 * std::cos(ph);
  p.chestY = -8 * s;
  p.headX = 4 + 5 * std::sin(2 * ph);
  p.headZ = 6 * std::cos(ph);
  p.armL = {22 * s, 0, 10};
  p.armR = {-22 * s, 0, -10};
  p.foreL = -25 - 10 * s;
  p.foreR = -25 + 10 * s;
  return p;
}

// Between throws: it snarls and beats its chest.
GiantPose Idle(float t) {
  GiantPose p;
  // The doubled phases below still complete whole cycles in the 2 s clip, which keeps the loop
  // seamless.
  const float ph = t / 2.0f * kTau;
  p.spineX = -6 + 4 * std::sin(ph);
  p.headX = -10 + 6 * std::sin(ph * 2);
  p.headZ = 8 * std::sin(ph);
  p.armL = {-40 + 20 * std::sin(ph * 2), 0, 30};
  p.armR = {-40 - 20 * std::sin(ph * 2), 0, -30};
  p.foreL = p.foreR = -80;
  p.thighL = -8;
  p.thighR = 8;
  p.shinL = p.shinR = 10;
  p.hips.y = kHipY - 0.02f;
  return p;
}

// Wind up over the shoulder, hurl at 0.6 s (when the zombie leaves the fist), follow through.
GiantPose Throw(float t) {
  GiantPose p = Idle(0);
  // The wind-up ends exactly where the hurl begins, so the nested mixes below hand over smoothly:
  // the right arm goes from -20 to -200 by 0.55 s, passes -135 at 0.65 s and stops at -70 at 0.75
  // s.
  const float wind = Span(t, 0.0f, 0.55f), hurl = Span(t, 0.55f, 0.75f), back = Span(t, 0.9f, 1.6f);
  p.armR = {Mix(Mix(-20, -200, wind), -70, hurl), 0, Mix(-20, -10, wind)};
  p.foreR = Mix(Mix(-20, -95, wind), -5, hurl);
  p.armL = {Mix(-20, -70, wind) * (1 - back), 0, 35};
  p.spineX = Mix(Mix(0, -18, wind), 26, hurl) * (1 - back);
  p.chestY = Mix(Mix(0, -35, wind), 25, hurl) * (1 - back);
  p.headX = Mix(-15, 10, hurl);
  p.thighL = Mix(-5, -28, hurl);
  p.thighR = Mix(5, 18, hurl);
  p.shinL = Mix(10, 30, hurl);
  p.hips.y = kHipY - 0.05f * hurl;
  // The guard also keeps Idle from being sampled at a negative time. At 1.25 s back is 0.5, so the
  // throwing arm is halfway between its follow-through and Idle(0.35).
  if (back > 0) {
    const GiantPose rest = Idle(t - 0.9f);
    p.armR = {Mix(p.armR.x, rest.armR.x, back), 0, Mix(p.armR.z, rest.armR.z, back)};
    p.foreR = Mix(p.foreR, rest.foreR, back);
    p.thighL = Mix(p.thighL, rest.thighL, back);
    p.thighR = Mix(p.thighR, rest.thighR, back);
    p.shinL = Mix(p.shinL, rest.shinL, back);
  }
  return p;
}

// At the vehicle: bent double, both fists hammering down, the jaw working.
GiantPose Eat(float t) {
  GiantPose p;
  const float ph = t / 0.7f * kTau;
  // With the hunch added in Write, the spine pitches between 50 and 62 degrees.
  p.spineX = 42 + 6 * std::sin(ph);
  p.headX = 15 + 15 * std::sin(ph + 1);
  // The arms share a centre of -110 but move in opposite phase, so one is raised while the other
  // strikes.
  p.armL = {-110 + 35 * std::sin(ph), 0, 12};
  p.armR = {-110 - 35 * std::sin(ph), 0, -12};
  p.foreL = p.foreR = -30;
  p.thighL = -35;
  p.thighR = -10;
  p.shinL = 45;
  p.shinR = 20;
  p.hips.y = kHipY - 0.07f;
  return p;
}

// Blown backwards: it staggers, arms flung wide, and crashes onto its back.
GiantPose Death(float t) {
  GiantPose p;
  // The fall starts 0.05 s before the rear-up ends, so the body does not pause between them. The
  // bounce is a half sine: zero until 1.2 s, a peak at 1.35 s, zero again from 1.5 s.
  const float rear = Span(t, 0.0f, 0.35f), fall = Span(t, 0.3f, 1.2f), bounce = std::sin(Span(t, 1.2f, 1.5f) * 3.1416f);
  p.spineX = Mix(-30 * rear, -10, fall);
  p.headX = Mix(-35 * rear, -20, fall);
  p.armL = {-160 * rear, 0, Mix(40, 80, fall)};
  p.armR = {-150 * rear, 0, Mix(-40, -85, fall)};
  p.foreL = p.foreR = -20;
  // The hips carry the whole skeleton, so turning them lays the entire body down; the position
  // below lowers and shifts it back in step.
  p.hipsRot = {-86 * fall, 0, 8 * fall};
  p.hips = {0, Mix(kHipY, 0.14f, fall) + 0.03f * bounce, -0.35f * fall};
  p.thighL = Mix(-30 * rear, -50, fall);
  p.thighR = Mix(10, -20, fall);
  p.shinL = Mix(20, 40, fall);
  p.shinR = Mix(0, 15, fall);
  return p;
}

// The order must match the Giant enum, because Write looks bones up by that index. Add or move a
// bone in both places.
const std::vector<std::string>& GiantPaths() {
  static const std::vector<std::string> paths = {
      "bossRoot/rig/hips",
      "bossRoot/rig/hips/spine",
      "bossRoot/rig/hips/spine/chest",
      "bossRoot/rig/hips/spine/chest/head",
      "bossRoot/rig/hips/spine/chest/armLeft",
      "bossRoot/rig/hips/spine/chest/armRight",
      "bossRoot/rig/hips/spine/chest/armLeft/foreLeft",
      "bossRoot/rig/hips/spine/chest/armRight/foreRight",
      "bossRoot/rig/hips/thighLeft",
      "bossRoot/rig/hips/thighRight",
      "bossRoot/rig/hips/thighLeft/shinLeft",
      "bossRoot/rig/hips/thighRight/shinRight",
  };
  return paths;
}

// --- the dumpster beast ---
enum Bin { BHips, BBody, BLid, BArmL, BArmR, BForeL, BForeR, BThighL, BThighR, BShinL, BShinR, BCount };

// The beast's counterpart to GiantPose, with a lid and a body roll in place of spine, chest and
// head.
struct BinPose {
  vec3 hips{0, kAmongHipY, 0}, hipsRot{0};
  float lid = -8;  // negative lifts it
  vec3 armL{-20, 0, 25}, armR{-20, 0, -25};
  float foreL = -30, foreR = -30;
  float thighL = 0, thighR = 0, shinL = 0, shinR = 0;
  float bodyZ = 0;
};

// Clip picks this overload by pose type. No hunch is added here, so the angles are written as they
// stand.
void Write(const eng::PoseTarget& t, const BinPose& p) {
  if (eng::Object* h = t.bone(BHips)) {
    h->setLocalPosition(p.hips);
    h->setLocalEulerAngles(p.hipsRot);
  }
  Rot(t.bone(BBody), {0, 0, p.bodyZ});
  Rot(t.bone(BLid), {p.lid, 0, 0});
  Rot(t.bone(BArmL), p.armL);
  Rot(t.bone(BArmR), p.armR);
  Rot(t.bone(BForeL), {p.foreL, 0, 0});
  Rot(t.bone(BForeR), {p.foreR, 0, 0});
  Rot(t.bone(BThighL), {p.thighL, 0, 0});
  Rot(t.bone(BThighR), {p.thighR, 0, 0});
  Rot(t.bone(BShinL), {p.shinL, 0, 0});
  Rot(t.bone(BShinR), {p.shinR, 0, 0});
}

// A rocking waddle on short legs, the lid chattering, arms groping forward.
BinPose Waddle(float t) {
  BinPose p;
  // The period again equals the clip length, 0.8 s.
  const float ph = t / 0.8f * kTau, s = std::sin(ph);
  p.thighL = -30 * s;
  p.thighR = 30 * s;
  p.shinL = 25 + 25 * std::sin(ph + 1.2f);
  p.shinR = 25 + 25 * std::sin(ph + 1.2f + 3.1416f);
  p.bodyZ = 7 * s;
  p.hips.y = kAmongHipY + 0.04f * std::abs(std::cos(ph));
  // The max cuts off the negative half of the wave, so the lid rests at -10 and flips up to -24
  // twice per cycle.
  p.lid = -10 - 14 * std::max(0.0f, std::sin(ph * 2));
  p.armL = {-70 + 25 * s, 0, 20};
  p.armR = {-70 - 25 * s, 0, -20};
  p.foreL = -20 - 15 * s;
  p.foreR = -20 + 15 * s;
  return p;
}

// The lid bursts open and the bin tips onto its back, legs kicking.
BinPose BinDeath(float t) {
  BinPose p;
  // The kick swings nearly three times a second and fades as the bin tips, reaching zero at 1 s so
  // that the legs come to rest. The lid is fully open at 0.2 s, when the tipping has barely begun.
  const float pop = Span(t, 0.0f, 0.2f), tip = Span(t, 0.15f, 1.0f), kick = std::sin(t * 18) * (1 - tip);
  p.lid = Mix(-10, -115, pop);
  p.hipsRot = {-82 * tip, 0, 0};
  p.hips = {0, Mix(kAmongHipY, 0.32f, tip), -0.3f * tip};
  p.thighL = -40 * tip + 20 * kick;
  p.thighR = -60 * tip - 20 * kick;
  p.shinL = 30 * tip;
  p.shinR = 50 * tip;
  p.armL = {-150 * tip, 0, 40};
  p.armR = {-140 * tip, 0, -40};
  p.foreL = p.foreR = -10;
  return p;
}

// Same rule as GiantPaths: the order must match the Bin enum.
const std::vector<std::string>& BinPaths() {
  static const std::vector<std::string> paths = {
      "amongRig/hips",
      "amongRig/hips/body",
      "amongRig/hips/body/lid",
      "amongRig/hips/body/armLeft",
      "amongRig/hips/body/armRight",
      "amongRig/hips/body/armLeft/foreLeft",
      "amongRig/hips/body/armRight/foreRight",
      "amongRig/hips/thighLeft",
      "amongRig/hips/thighRight",
      "amongRig/hips/thighLeft/shinLeft",
      "amongRig/hips/thighRight/shinRight",
  };
  return paths;
}

// Pose is deduced from the function, which selects the matching Write. The clip captures only a
// function pointer and computes each pose from time alone, so no state carries over between frames
// or between bosses.
template <class Pose>
std::shared_ptr<eng::ProceduralClip> Clip(float length, const std::vector<std::string>& paths, Pose (*f)(float)) {
  return std::make_shared<eng::ProceduralClip>(length, paths, [f](const eng::PoseTarget& t, float time) {
    Write(t, f(time));
  });
}

}  // namespace

// Exposes the very list the clips are built with, so callers cannot drift from the bone order used
// here.
const std::vector<std::string>& BossBonePaths() { return GiantPaths(); }
const std::vector<std::string>& AmongBonePaths() { return BinPaths(); }

void AddBossAnimators(eng::World&, eng::Object& root, eng::Object& amongRoot) {
  // Built on the first call and shared by later ones; each call adds only new Animators that refer
  // to the same constant controllers.
  static const std::shared_ptr<const eng::AnimController> giant = [] {
    auto c = std::make_shared<eng::AnimController>("ZombieBoss");
    const auto& p = GiantPaths();
    c->state("Walk", Clip(1.4f, p, &Walk), true);
    c->state("Idle", Clip(2.0f, p, &Idle), true);
    // The 1.6 s length is where the blend back in Throw completes, so the state hands over to Idle
    // with the arm already lowered.
    c->state("Throw", Clip(1.6f, p, &Throw), false, "Idle");
    c->state("Eat", Clip(0.7f, p, &Eat), true);
    c->state("Death", Clip(1.6f, p, &Death), false);
    c->entry("Walk");
    return c;
  }();
  static const std::shared_ptr<const eng::AnimController> bin = [] {
    auto c = std::make_shared<eng::AnimController>("ZombieBossAmong");
    const auto& p = BinPaths();
    c->state("Walk", Clip(0.8f, p, &Waddle), true);
    // Runs 0.2 s past the end of the tipping, leaving the beast still at the finish. The state
    // names match the giant's, though the motions differ.
    c->state("Death", Clip(1.2f, p, &BinDeath), false);
    c->entry("Walk");
    return c;
  }();
  root.add<eng::Animator>(giant);
  amongRoot.add<eng::Animator>(bin);
}

}  // namespace sr::content
