#pragma once
// The zombie's animation states as pose functions of time: each writes the bones of one
// skeleton for a moment of its state.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace sr::content {

// The bones a pose writes, found by name under a zombie's root (so copies find their own).
struct PoseRig {
  eng::Object* geom = nullptr;
  eng::Object* hips = nullptr;
  eng::Object* spine = nullptr;
  eng::Object* chest = nullptr;
  eng::Object* head = nullptr;
  eng::Object* armL = nullptr;
  eng::Object* armR = nullptr;
  eng::Object* foreL = nullptr;
  eng::Object* foreR = nullptr;
  eng::Object* thighL = nullptr;
  eng::Object* thighR = nullptr;
  eng::Object* shinL = nullptr;
  eng::Object* shinR = nullptr;
  eng::Object* wingL = nullptr;
  eng::Object* wingR = nullptr;
  eng::vec3 hipRest{0};    // the hips' bind position
  eng::vec3 axisL{0, -1, 0}, axisR{0, -1, 0};  // the arms' mesh axes
  float hunch = 0;         // the spine's bind lean
  int style = 0;           // 0 walker, 1 bat, 2 blob, 3 waddler
  bool ok() const { return hips && spine && chest && armL && armR; }
};

PoseRig FindPoseRig(eng::Object& root, int style, float hunch);

// Bone paths under a zombie's root, in the order of PoseRig's bone fields.
const std::vector<std::string>& PoseBonePaths();
// The rig from bones found at those paths, with the kind's constants from a template.
PoseRig PoseRigFrom(const PoseRig& constants, eng::Object* const* bones);

enum class PoseKind { Walk, Spawn, HitHead, Hit, DeathBack, DeathFront, DeathCrumple, Eat, Stand, Dead };

struct PoseClip {
  const char* name;
  PoseKind kind;
  float length;   // seconds
  bool loop;
  const char* next;  // state that follows a clip that does not loop, or null to hold
};

// Every state the zombie code plays.
const std::vector<PoseClip>& ZombieClips();

// Writes the pose of kind at time t (seconds into the state).
void ApplyPose(const PoseRig& r, PoseKind kind, float t, float length);

}  // namespace sr::content
