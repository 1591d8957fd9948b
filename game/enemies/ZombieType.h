#pragma once
// One zombie kind. Rows live in ZombieTypes::zombies and are shared by reference; a zombie's
// own health is a copy, so hurting a zombie never touches its kind.
#include <string>
#include <string_view>

namespace sr {

struct ZombieType {
  std::string_view _path;  // kind name; the resource template is "Zombie_" + _path
  int health = 3;
  int damage = 1;
  bool isSplitter = false;
  bool isFlying = false;
  bool canBeExtra = true;
  bool canSendMore = true;
  bool allowedRandom = true;  // informative only: the random pick goes by row position
  bool isBomb = false;
  // Local units per physics step on the open street (doubled far away, slowed at the vehicle).
  float walkSpeed = 0.08f;

  // Name of the resource template the level instantiates for this kind.
  std::string TemplateName() const {
    std::string name = "Zombie_";
    name += _path;
    return name;
  }
};

}  // namespace sr
