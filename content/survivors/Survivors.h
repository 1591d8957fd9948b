#pragma once
// The people of the game as resource templates: the seven survivor kinds, their small health
// bar and the resident's salary label, with the animation controllers they use.
#include <array>
#include <string_view>

namespace sr::content {

inline constexpr std::array<std::string_view, 7> kSurvivorTemplates{
    "RunningMan", "RunningWoman", "RunningGirl", "RunningKid", "RunningKidDog", "RunningWomanBaby", "RunningDog"};

// The states every person's controller has, and the pet's.
inline constexpr std::array<std::string_view, 14> kSurvivorStates{
    "Run",   "Sit",      "Die",      "Fall",         "Jump",  "Chest", "Cheer",
    "Cheer 1", "Walking", "Standing", "StandingBaby", "Happy", "Sad",   "Walk"};
inline constexpr std::array<std::string_view, 3> kPetStates{"Run", "Sit", "Walk"};

// Registers "RunningMan" ... "RunningDog", "RunnerHealthBar" and "SalarySpam" and the
// controllers. Safe to call more than once.
void RegisterSurvivorContent();

}  // namespace sr::content
