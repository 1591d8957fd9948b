/*
 * Builds the lookup tables for button commands and rewards from the subsystem rows, and finds the
 * current Core, level and HUD. The tables are filled once, on the first lookup or RowConflicts()
 * call, and are only read after that. Missing collaborators are logged and counted, while those on
 * the pending list only cause a warning.
 */
#include "game/core/Wiring.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/core/Core.h"
#include "game/core/Util.h"
#include "game/core/gv.h"

namespace sr {

namespace {

uint64_t gMissing = 0;

// Keys and conflicts are string_views, so the names in the rows and pending lists must stay alive
// as long as these tables, which last until the program exits.
struct RouteTables {
  std::unordered_map<std::string_view, CommandFn> commands[3];
  std::unordered_map<std::string_view, RewardFn> rewards;
  std::vector<std::string_view> conflicts;

  RouteTables() {
    auto conflict = [this](std::string_view subsystem, std::string_view name, const char* why) {
      spdlog::error("router: '{}' of {} {}", name, subsystem, why);
      conflicts.push_back(name);
    };
    // emplace keeps the first entry, so a repeated name is reported and its later row has no
    // effect.
    for (const SubsystemRows& s : AllSubsystems()) {
      for (const CommandRow& c : s.commands)
        if (!commands[static_cast<int>(c.press)].emplace(c.name, c.run).second)
          conflict(s.name, c.name, "is routed twice");
      for (const RewardRow& r : s.rewards)
        if (!rewards.emplace(r.type, r.grant).second) conflict(s.name, r.type, "has two receivers");
    }
    // Runs after the rows are loaded because it looks names up in the filled tables. A pending
    // name routed for two presses is recorded twice, and its routes stay in place.
    for (std::string_view p : PendingCommands())
      for (auto& table : commands)
        if (table.count(p)) conflict("the pending list", p, "is routed and also listed as pending");
    for (std::string_view p : PendingRewards())
      if (rewards.count(p)) conflict("the pending list", p, "has a receiver and is also listed as pending");
  }
};

const RouteTables& Tables() {
  static const RouteTables t;
  return t;
}

}  // namespace

void ReportMissing(std::string_view what) {
  ++gMissing;
  spdlog::error("missing collaborator: {}", what);
}
uint64_t MissingCollaborators() { return gMissing; }
void ResetMissingCollaborators() { gMissing = 0; }

Core* CurrentCore() { return gv::core.get(); }
LevelRunner* CurrentLevel() {
  Core* c = CurrentCore();
  return c ? c->levelRunner.get() : nullptr;
}
MainUI* CurrentHud() {
  Core* c = CurrentCore();
  return c ? c->mainUI.get() : nullptr;
}

bool IsPending(std::string_view field) {
  const auto pending = PendingFields();
  return std::find(pending.begin(), pending.end(), field) != pending.end();
}

// Being on the pending list decides the outcome: a listed field gives a warning, any other adds to
// the missing count.
void Awaiting(std::string_view field, std::string_view step) {
  if (!IsPending(field)) {
    ReportMissing(field);
    return;
  }
  spdlog::warn("{} is not built yet: {} skipped", field, step);
}

// Each press has its own table, so one name can run different commands on Down and on Click.
CommandFn FindCommand(Press press, std::string_view name) {
  const auto& table = Tables().commands[static_cast<int>(press)];
  const auto it = table.find(name);
  return it == table.end() ? nullptr : it->second;
}

RewardFn FindReward(std::string_view type) {
  const auto& table = Tables().rewards;
  const auto it = table.find(type);
  return it == table.end() ? nullptr : it->second;
}

std::span<const std::string_view> RowConflicts() { return Tables().conflicts; }

void Haptic() { Util::Vibrate(HapticType::Selection); }

}  // namespace sr
