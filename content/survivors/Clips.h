#pragma once
// Procedural clips of the people: a human rig (hips, torso, two arms, two legs) and a dog rig
// (body, head, four legs, tail). Clips pose only these bones; the head is left to the code.
#include <memory>
#include <string>

#include "engine/anim/Animation.h"

namespace sr::content {

// Bone paths under the animator's object, in the order the clips use them.
inline const char* kHumanBones[] = {"model/hips", "model/hips/torso", "model/hips/torso/armL",
                                    "model/hips/torso/armR", "model/hips/legs/legL", "model/hips/legs/legR"};
inline const char* kDogBones[] = {"model/body", "model/body/neck", "model/body/legFL", "model/body/legFR",
                                  "model/body/legBL", "model/body/legBR", "model/body/tail"};

// hipHeight: rest height of the hips in the model's units. holdBaby: the arms cradle a baby in
// every state that does not need them.
std::shared_ptr<eng::AnimController> HumanController(const std::string& name, float hipHeight, bool holdBaby);
// survivor: all survivor states (the dog that is rescued); otherwise the pet's three.
// sitFirst: entry state "Sit" (the pet's controller given before it sits or walks).
std::shared_ptr<eng::AnimController> DogController(const std::string& name, float bodyHeight, bool survivor,
                                                   bool sitFirst);

}  // namespace sr::content
