#pragma once
// How components reach the game's collaborators, and how each subsystem brings its button
// commands and reward receivers with it.
//
// Collaborators: every screen and manager is a field of Core (gv::core-><field>). A caller that
// needs one goes through Need(), which logs an error (and counts it, so tests fail) when the
// scene did not set it, instead of silently doing nothing.
//
// Rows: each subsystem folder defines one function returning its SubsystemRows (for example
// ScreenRows() in game/screens/ScreenRows.cpp); game/Subsystems.cpp lists them all, together
// with the commands and reward types whose screens are not built yet. The router looks a
// press up in one hash table built once from those rows.
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "engine/core/Tracked.h"

namespace sr {

class Core;
class ButtonCore;
class LevelRunner;
class MainUI;

// --- collaborators ---

// One error line: "missing collaborator: <what>". Counted for the tests.
void ReportMissing(std::string_view what);
uint64_t MissingCollaborators();
void ResetMissingCollaborators();

template <class T>
T* Need(const eng::Ref<T>& ref, std::string_view what) {
  if (T* p = ref.get()) return p;
  ReportMissing(what);
  return nullptr;
}
template <class T>
T* Need(T* p, std::string_view what) {
  if (p) return p;
  ReportMissing(what);
  return nullptr;
}

// The booted game's Core (gv::core), its running level and its HUD; null when there is none.
Core* CurrentCore();
LevelRunner* CurrentLevel();
MainUI* CurrentHud();

// A field of gv::core, of the running level or of the HUD, e.g. Need(&Core::home, "core.home"),
// Need(&LevelRunner::sittingMan, "core.levelRunner.sittingMan") or
// Need(&MainUI::bullets, "core.mainUI.bullets"): logged as missing when the game, the level,
// the HUD or the field is not there.
template <class T, class C>
  requires(std::is_same_v<C, Core> || std::is_same_v<C, LevelRunner> || std::is_same_v<C, MainUI>)
T* Need(eng::Ref<T> C::*field, std::string_view what) {
  C* owner = nullptr;
  if constexpr (std::is_same_v<C, Core>)
    owner = CurrentCore();
  else if constexpr (std::is_same_v<C, LevelRunner>)
    owner = CurrentLevel();
  else
    owner = CurrentHud();
  return owner ? Need(owner->*field, what) : Need(static_cast<T*>(nullptr), what);
}

// A collaborator whose screen is still being built (listed once in PendingFields(),
// game/Subsystems.cpp): the step that would call it is skipped with a warning.
// A name not on that list is a missing collaborator.
void Awaiting(std::string_view field, std::string_view step);
bool IsPending(std::string_view field);
std::span<const std::string_view> PendingFields();

// --- router rows ---

enum class Press : uint8_t { Down, Up, Click };
using CommandFn = void (*)(Core&, ButtonCore*);
struct CommandRow {
  Press press;
  std::string_view name;
  CommandFn run;
};
using RewardFn = void (*)(Core&);
struct RewardRow {
  std::string_view type;
  RewardFn grant;
};
struct SubsystemRows {
  std::string_view name;
  std::span<const CommandRow> commands;
  std::span<const RewardRow> rewards;
};

// Every subsystem's rows, and the names still waiting for their screens (game/Subsystems.cpp).
std::span<const SubsystemRows> AllSubsystems();
std::span<const std::string_view> PendingCommands();
std::span<const std::string_view> PendingRewards();

// Null when the name is not routed for that press.
CommandFn FindCommand(Press press, std::string_view name);
RewardFn FindReward(std::string_view type);
// Names routed twice, or both routed and pending; each logged as an error. Empty when sound.
std::span<const std::string_view> RowConflicts();

// The selection pulse most commands give first.
void Haptic();

}  // namespace sr
