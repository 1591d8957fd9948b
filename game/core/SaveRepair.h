#pragma once
// A save file is outside input: values that would make the game index past a catalogue
// are brought back to the nearest safe value when the record is loaded. Values that are
// merely unusual stay as they are.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/SaveData.h"

namespace sr {

// Catalogue sizes the record indexes into (guns, vehicles, `JobsList.jobs`).
inline constexpr int kGunCatalogueSize = 13;
inline constexpr int kVehicleCatalogueSize = 2;
inline constexpr int kJobCatalogueSize = 10;
// A resident whose job is lost gets the first basic job ("House Cleaner").
inline constexpr int kFallbackJob = 1;

// The survivor resource templates a person of the record can be built from.
inline constexpr std::array<std::string_view, 7> kSurvivorTemplates = {
    "RunningMan", "RunningWoman", "RunningGirl", "RunningKid", "RunningKidDog", "RunningWomanBaby", "RunningDog"};
// What a person with an unknown template becomes.
inline constexpr std::string_view kFallbackTemplate = "RunningMan";

// Repairs `d` in place; returns one line per repair made (empty when there was nothing).
std::vector<std::string> repairSave(SaveData& d);

}  // namespace sr
