/*
 * Animates people and dogs with arithmetic instead of recorded keyframes. Each pose function turns
 * a time in seconds into a Human or Dog struct of offsets and angles, keeping no state between
 * calls. HumanClip and DogClip wrap such a function in a ProceduralClip that writes the struct to
 * the bones, matching fields to bones by index. The two controller functions at the end collect
 * the clips under state names and pick the entry state.
 */
#include "content/survivors/Clips.h"

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Object.h"

namespace sr::content {

using eng::PoseTarget;
using eng::vec3;

namespace {

constexpr float kTau = 6.2831853f;

// A pose written as plain numbers; the clip sets every bone on every step.
struct Human {
  // hipPos is added to the rest height, the others are Euler angles in degrees. A field that a
  // pose leaves out stays zero and is still written, so no angle from the previous state lingers
  // on that bone.
  vec3 hipPos{0}, hip{0}, torso{0}, armL{0}, armR{0}, legL{0}, legR{0};
};
struct Dog {
  vec3 bodyPos{0}, body{0}, neck{0}, fl{0}, fr{0}, bl{0}, br{0}, tail{0};
};

// period is in seconds and phase in whole cycles, so a phase of 0.25 turns the sine into a cosine.
// Wave(0.15, 0.6) is a quarter cycle in and gives 1.
float Wave(float t, float period, float phase = 0) { return std::sin((t / period + phase) * kTau); }
// Rises from 0 to 1 in len seconds and then stays at 1, which lets the dying and falling poses
// hold their end.
float Ramp(float t, float len) { return t >= len ? 1.0f : t / len; }
// Eases in and out with zero slope at 0 and 1. It expects x in that range, which Ramp provides;
// 0.25 becomes about 0.156.
float Smooth(float x) { return x * x * (3 - 2 * x); }

std::shared_ptr<const eng::Clip> HumanClip(float duration, float hipHeight, bool holdBaby,
                                           std::function<Human(float)> fn) {
  std::vector<std::string> bones(std::begin(kHumanBones), std::end(kHumanBones));
  return std::make_shared<eng::ProceduralClip>(
      duration, bones, [hipHeight, holdBaby, fn](const PoseTarget& p, float t) {
        Human h = fn(t);
        // Overrides whatever the pose did with the arms and keeps 5% of their forward swing: a
        // running arm at 55 ends at -70 + 2.75 = -67.25.
        if (holdBaby) {
          // Both arms cradle the baby at the chest.
          h.armL = vec3(-70, 0, 35) + vec3(h.armL.x * 0.05f, 0, 0);
          h.armR = vec3(-70, 0, -35) + vec3(h.armR.x * 0.05f, 0, 0);
        }
        const vec3 pos = vec3(0, hipHeight, 0) + h.hipPos;
        if (eng::Object* b = p.bone(0)) {
          b->setLocalPosition(pos);
          b->setLocalEulerAngles(h.hip);
        }
        // Must stay in the order of kHumanBones from index 1 on. Index 0, the hips, is written
        // above because it also moves.
        const vec3* rots[] = {&h.torso, &h.armL, &h.armR, &h.legL, &h.legR};
        for (size_t i = 0; i < 5; ++i)
          if (eng::Object* b = p.bone(i + 1)) b->setLocalEulerAngles(*rots[i]);
      });
}

std::shared_ptr<const eng::Clip> DogClip(float duration, float bodyHeight, std::function<Dog(float)> fn) {
  std::vector<std::string> bones(std::begin(kDogBones), std::end(kDogBones));
  return std::make_shared<eng::ProceduralClip>(duration, bones, [bodyHeight, fn](const PoseTarget& p, float t) {
    Dog d = fn(t);
    if (eng::Object* b = p.bone(0)) {
      b->setLocalPosition(vec3(0, bodyHeight, 0) + d.bodyPos);
      b->setLocalEulerAngles(d.body);
    }
    const vec3* rots[] = {&d.neck, &d.fl, &d.fr, &d.bl, &d.br, &d.tail};
    for (size_t i = 0; i < 6; ++i)
      if (eng::Object* b = p.bone(i + 1)) b->setLocalEulerAngles(*rots[i]);
  });
}

// --- human poses (x < 0 swings a limb forward, arms spread with z) ---
Human Run(float t) {
  // Arm and leg of one side swing against each other. The bounce uses the absolute cosine, so the
  // hips are highest when the legs pass each other (s = 0) and lowest at full stride, twice per
  // 0.6 s cycle.
  const float s = Wave(t, 0.6f);
  Human h;
  h.hipPos = vec3(0, 0.05f * std::abs(Wave(t, 0.6f, 0.25f)), 0);
  h.torso = vec3(14, 4 * s, 0);
  h.armL = vec3(55 * s, 0, -10);
  h.armR = vec3(-55 * s, 0, 10);
  h.legL = vec3(-50 * s, 0, 0);
  h.legR = vec3(50 * s, 0, 0);
  return h;
}
Human Walking(float t) {
  const float s = Wave(t, 1.0f);
  Human h;
  h.hipPos = vec3(0, 0.02f * std::abs(Wave(t, 1.0f, 0.25f)), 0);
  h.torso = vec3(3, 3 * s, 0);
  h.armL = vec3(25 * s, 0, -6);
  h.armR = vec3(-25 * s, 0, 6);
  h.legL = vec3(-25 * s, 0, 0);
  h.legR = vec3(25 * s, 0, 0);
  return h;
}
Human Standing(float t) {
  const float b = Wave(t, 2.4f);
  Human h;
  h.hipPos = vec3(0, 0.006f * b, 0);
  h.torso = vec3(1.5f * b, 0, 0);
  h.armL = vec3(3 * b, 0, -8);
  h.armR = vec3(3 * b, 0, 8);
  return h;
}
// The drop is a share of the rest height: with 0.95 the hips end at about 0.52, and legs at -88
// degrees stick out almost level.
Human Sit(float t, float hipHeight) {
  const float b = Wave(t, 2.0f);
  Human h;
  h.hipPos = vec3(0, -hipHeight * 0.45f, 0.05f);
  h.torso = vec3(-6 + 1.5f * b, 0, 0);
  h.armL = vec3(-35, 0, -12);
  h.armR = vec3(-35, 0, 12);
  h.legL = vec3(-88, 0, 4);
  h.legR = vec3(-88, 0, -4);
  return h;
}
// Tips the hips back by 88 degrees. Torso and legs hang under that bone, so the whole body ends on
// its back; the movement is over at 0.7 s.
Human Die(float t, float hipHeight) {
  const float k = Smooth(Ramp(t, 0.7f));
  Human h;
  h.hipPos = vec3(0, -hipHeight * 0.82f * k, -0.3f * k);
  h.hip = vec3(-88 * k, 0, 8 * k);
  h.armL = vec3(-20 * k, 0, -80 * k);
  h.armR = vec3(-40 * k, 0, 70 * k);
  h.legL = vec3(-20 * k, 0, 0);
  h.legR = vec3(10 * k, 0, 0);
  return h;
}
// Pitches the hips forward where Die tips them back, so the body lands face down with the arms
// stretched past the head.
Human Fall(float t, float hipHeight) {
  const float k = Smooth(Ramp(t, 0.5f));
  Human h;
  h.hipPos = vec3(0, -hipHeight * 0.8f * k, 0.35f * k);
  h.hip = vec3(80 * k, 0, 0);
  h.armL = vec3(-150 * k, 0, -20);
  h.armR = vec3(-150 * k, 0, 20);
  h.legL = vec3(30 * k, 0, 0);
  h.legR = vec3(-10 * k, 0, 0);
  return h;
}
Human Jump(float t) {
  // Crouch, spring, tuck.
  const float crouch = t < 0.12f ? t / 0.12f : std::max(0.0f, 1 - (t - 0.12f) / 0.1f);
  // Half a sine from 0.12 s to 0.57 s, highest at 0.345 s. The crouch fades out until 0.22 s, so
  // the two blend. The min keeps the body down after landing.
  const float air = t < 0.12f ? 0.0f : std::sin(std::min(1.0f, (t - 0.12f) / 0.45f) * 3.14159f);
  Human h;
  h.hipPos = vec3(0, -0.18f * crouch + 0.45f * air, 0);
  h.torso = vec3(18 * crouch, 0, 0);
  h.armL = vec3(-160 * air + 30 * crouch, 0, -15);
  h.armR = vec3(-160 * air + 30 * crouch, 0, 15);
  h.legL = vec3(-60 * air - 40 * crouch, 0, 0);
  h.legR = vec3(-20 * air - 40 * crouch, 0, 0);
  return h;
}
Human Chest(float t, float hipHeight) {
  const float w = Wave(t, 0.5f);
  Human h;
  h.hipPos = vec3(0, -hipHeight * 0.5f, 0);
  // Both sways have the same sign, so the raised arms lean to one side together instead of opening
  // and closing.
  h.armL = vec3(-170, 0, -25 + 20 * w);
  h.armR = vec3(-170, 0, 25 + 20 * w);
  h.legL = vec3(-80, 0, 0);
  h.legR = vec3(-80, 0, 0);
  return h;
}
Human Cheer(float t) {
  const float up = std::abs(Wave(t, 1.0f));
  Human h;
  h.hipPos = vec3(0, 0.12f * up, 0);
  h.armL = vec3(-165 + 25 * up, 0, -20);
  h.armR = vec3(-165 + 25 * up, 0, 20);
  h.legL = vec3(-10 * up, 0, 0);
  h.legR = vec3(-10 * up, 0, 0);
  return h;
}
Human Cheer1(float t) {
  const float w = Wave(t, 0.8f);
  Human h;
  h.hipPos = vec3(0, 0.05f * std::abs(w), 0);
  h.torso = vec3(0, 0, 6 * w);
  h.armL = vec3(-10, 0, -15);
  h.armR = vec3(-160, 0, 30 + 30 * w);
  return h;
}
Human Happy(float t) {
  Human h = Walking(t * 1.6f);
  h.hipPos.y += 0.06f * std::abs(Wave(t, 0.5f));
  h.armL = vec3(-150, 0, -25);
  h.armR = vec3(-150, 0, 25);
  return h;
}
Human Sad(float t) {
  Human h = Walking(t * 0.7f);
  h.torso = vec3(22, 0, 0);
  h.armL = vec3(5, 0, -3);
  h.armR = vec3(5, 0, 3);
  return h;
}

// --- dog poses ---
Dog DogRun(float t) {
  const float s = Wave(t, 0.4f);
  Dog d;
  d.bodyPos = vec3(0, 0.05f * std::abs(s), 0);
  d.body = vec3(6 * s, 0, 0);
  // Cancels the body's pitch so the head stays level.
  d.neck = vec3(-6 * s, 0, 0);
  d.fl = vec3(-45 * s, 0, 0);
  d.fr = vec3(-35 * s, 0, 0);
  d.bl = vec3(45 * s, 0, 0);
  d.br = vec3(35 * s, 0, 0);
  d.tail = vec3(-40, 25 * s, 0);
  return d;
}
Dog DogWalk(float t) {
  const float s = Wave(t, 0.8f);
  Dog d;
  d.fl = vec3(-22 * s, 0, 0);
  d.br = vec3(-22 * s, 0, 0);
  d.fr = vec3(22 * s, 0, 0);
  d.bl = vec3(22 * s, 0, 0);
  d.tail = vec3(-50, 30 * Wave(t, 0.4f), 0);
  return d;
}
Dog DogSit(float t, float bodyHeight) {
  Dog d;
  d.bodyPos = vec3(0, -bodyHeight * 0.3f, 0);
  // Nose up by 30 degrees. The front legs at 30 undo that and stand upright, the back legs add up
  // to -90 and lie flat forward, and the neck brings the head to within 5 degrees of level.
  d.body = vec3(-30, 0, 0);
  d.neck = vec3(25, 0, 0);
  d.fl = vec3(30, 0, 0);
  d.fr = vec3(30, 0, 0);
  d.bl = vec3(-60, 0, 0);
  d.br = vec3(-60, 0, 0);
  d.tail = vec3(10, 40 * Wave(t, 0.5f), 0);
  return d;
}
Dog DogStand(float t) {
  Dog d;
  d.neck = vec3(3 * Wave(t, 2.0f), 0, 0);
  d.tail = vec3(-45, 20 * Wave(t, 0.7f), 0);
  return d;
}
Dog DogDie(float t, float bodyHeight) {
  const float k = Smooth(Ramp(t, 0.6f));
  Dog d;
  d.bodyPos = vec3(0, -bodyHeight * 0.6f * k, 0);
  d.body = vec3(0, 0, 85 * k);
  d.fl = d.fr = d.bl = d.br = vec3(-20 * k, 0, 0);
  d.tail = vec3(20 * k, 0, 0);
  return d;
}
Dog DogFall(float t, float bodyHeight) {
  const float k = Smooth(Ramp(t, 0.4f));
  Dog d;
  d.bodyPos = vec3(0, -bodyHeight * 0.55f * k, 0.1f * k);
  d.body = vec3(15 * k, 0, 0);
  d.fl = d.fr = vec3(-80 * k, 0, 0);
  d.bl = d.br = vec3(70 * k, 0, 0);
  return d;
}
Dog DogJump(float t) {
  const float air = std::sin(std::min(1.0f, t / 0.5f) * 3.14159f);
  Dog d;
  d.bodyPos = vec3(0, 0.4f * air, 0);
  d.body = vec3(-20 * air, 0, 0);
  d.fl = d.fr = vec3(-70 * air, 0, 0);
  d.bl = d.br = vec3(60 * air, 0, 0);
  d.tail = vec3(-60, 0, 0);
  return d;
}
Dog DogHappy(float t) {
  Dog d = DogStand(t);
  d.bodyPos = vec3(0, 0.1f * std::abs(Wave(t, 0.5f)), 0);
  d.tail = vec3(-70, 50 * Wave(t, 0.25f), 0);
  return d;
}
Dog DogSad(float t) {
  Dog d = DogWalk(t * 0.6f);
  d.neck = vec3(30, 0, 0);
  d.tail = vec3(30, 0, 0);
  return d;
}

}  // namespace

std::shared_ptr<eng::AnimController> HumanController(const std::string& name, float hh, bool baby) {
  auto c = std::make_shared<eng::AnimController>(name);
  // clip honours the baby flag, free ignores it. Both capture by reference, which works because
  // they are called only inside this function; HumanClip takes its own copies.
  auto clip = [&](float dur, std::function<Human(float)> f) { return HumanClip(dur, hh, baby, std::move(f)); };
  // Clips that need the arms keep them even with a baby: it is held by the seated copy only.
  auto free = [&](float dur, std::function<Human(float)> f) { return HumanClip(dur, hh, false, std::move(f)); };
  // Walk and Walking share one pose under two names. StandingBaby cradles the baby whatever the
  // flag says.
  c->state("Run", clip(0.6f, Run))
      .state("Sit", clip(2.0f, [hh](float t) { return Sit(t, hh); }))
      .state("Die", free(1.0f, [hh](float t) { return Die(t, hh); }), false)
      .state("Fall", free(0.8f, [hh](float t) { return Fall(t, hh); }), false)
      .state("Jump", clip(0.6f, Jump), false, "Sit")
      .state("Chest", free(0.5f, [hh](float t) { return Chest(t, hh); }))
      .state("Cheer", free(1.0f, Cheer))
      .state("Cheer 1", free(0.8f, Cheer1))
      .state("Walking", clip(1.0f, Walking))
      .state("Walk", clip(1.0f, Walking))
      .state("Standing", clip(2.4f, Standing))
      .state("StandingBaby", HumanClip(2.4f, hh, true, Standing))
      .state("Happy", free(1.0f, Happy))
      .state("Sad", clip(1.4f, Sad))
      .entry("Run");
  return c;
}

std::shared_ptr<eng::AnimController> DogController(const std::string& name, float bh, bool survivor, bool sitFirst) {
  auto c = std::make_shared<eng::AnimController>(name);
  c->state("Run", DogClip(0.4f, bh, DogRun))
      .state("Sit", DogClip(1.0f, bh, [bh](float t) { return DogSit(t, bh); }))
      .state("Walk", DogClip(0.8f, bh, DogWalk));
  // Adds the state names HumanController also has, so code that plays a state by name works on the
  // rescued dog too. Cheering, standing and walking variants reuse DogHappy, DogStand and DogWalk.
  if (survivor) {
    c->state("Die", DogClip(1.0f, bh, [bh](float t) { return DogDie(t, bh); }), false)
        .state("Fall", DogClip(0.8f, bh, [bh](float t) { return DogFall(t, bh); }), false)
        .state("Jump", DogClip(0.6f, bh, DogJump), false, "Sit")
        .state("Chest", DogClip(0.5f, bh, DogHappy))
        .state("Cheer", DogClip(0.5f, bh, DogHappy))
        .state("Cheer 1", DogClip(0.5f, bh, DogHappy))
        .state("Walking", DogClip(0.8f, bh, DogWalk))
        .state("Standing", DogClip(2.0f, bh, DogStand))
        .state("StandingBaby", DogClip(2.0f, bh, DogStand))
        .state("Happy", DogClip(0.5f, bh, DogHappy))
        .state("Sad", DogClip(1.3f, bh, DogSad));
  }
  c->entry(sitFirst ? "Sit" : "Run");
  return c;
}

}  // namespace sr::content
