#pragma once
// Each subsystem's router rows and reward receivers, defined in its own folder; listed once in
// game/Subsystems.cpp.
#include "game/core/Wiring.h"

namespace sr {

SubsystemRows CoreRows();      // game/core/CoreRows.cpp
SubsystemRows LevelRows();     // game/level/LevelRows.cpp
SubsystemRows SurvivorRows();  // game/survivors/SurvivorRows.cpp
SubsystemRows ScreenRows();    // game/screens/ScreenRows.cpp
SubsystemRows ServiceRows();   // game/services/ServiceRows.cpp
SubsystemRows QuestionRows();  // game/survivors/QuestionRows.cpp
SubsystemRows PopupRows();     // game/screens/PopupRows.cpp
SubsystemRows SettingsRows();  // game/services/SettingsRows.cpp
SubsystemRows ArmouryRows();   // game/armoury/ArmouryRows.cpp
SubsystemRows SafeHouseLiveRows();  // game/safehouse/SafeHouseLiveRows.cpp
SubsystemRows GunShopRows();   // game/armoury/GunShopRows.cpp
SubsystemRows InterludeRows();  // game/safehouse/InterludeRows.cpp
SubsystemRows CityRows();      // game/city/CityRows.cpp

}  // namespace sr
