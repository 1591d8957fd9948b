#pragma once
// The thirteen gun models in gun-id order, and the player's hands and sleeves around them.
namespace eng {
class Object;
class World;
}  // namespace eng

namespace sr::content {

// A container object holding the thirteen models as children 0..12 (each with a GunBase);
// the caller adds the GunContainer. Models point along +Z with the grip at the origin.
eng::Object* BuildGunModels(eng::World& w, eng::Object* parent);
// One model by gun id, as a child of parent.
eng::Object* BuildGunModel(eng::World& w, eng::Object* parent, int id);

struct Hands {
  eng::Object* handLeft = nullptr;
  eng::Object* handRight = nullptr;
  eng::Object* leftSleeve = nullptr;
  eng::Object* rightSleeve = nullptr;
};
Hands BuildHands(eng::World& w, eng::Object* parent);

}  // namespace sr::content
