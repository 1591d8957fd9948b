#pragma once
// The safe-house hiring: the small room people walk through, its screen with the two job
// buttons, and the full-house popup.
namespace eng {
class Object;
class World;
}  // namespace eng

namespace sr {
class SafeHouseUI;
class FullSafePopup;
}  // namespace sr

namespace sr::content {

// Registers "SafeHouse3D". Safe to call more than once.
void RegisterHiringTemplates();
SafeHouseUI* BuildHiringScreen(eng::World& w, eng::Object* canvas);
FullSafePopup* BuildFullSafePopup(eng::World& w, eng::Object* canvas);

}  // namespace sr::content
