#pragma once
// The armoury's screens: the "GunMenu" and "VehicleMenu" templates the city screen opens, the
// laser offer popup, and the live safe house (its screen and its "SafeHouseLive" room).
namespace eng {
class Object;
class World;
}  // namespace eng

namespace sr {

class Core;
class SafeHouseLiveUI;

namespace content {
void RegisterArmouryTemplates();
void RegisterSafeHouseLiveTemplate();
// The live safe-house screen, hidden, on its own camera panel under parent.
SafeHouseLiveUI* BuildSafeHouseLiveScreen(eng::World& w, eng::Object* parent);
}  // namespace content

// Builds the permanent screens under the main UI and hands them to Core (offer, safeHouseLive,
// the salary timers' screen); registers the menu and room templates.
void BuildArmouryScreens(eng::World& w, Core& core);

}  // namespace sr
