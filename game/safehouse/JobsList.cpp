#include "game/safehouse/JobsList.h"

#include <array>

#include "game/core/DataManager.h"

namespace sr {

namespace {

const std::array<JobDetail, JobsList::kJobCount>& Catalogue() {
  static const std::array<JobDetail, JobsList::kJobCount> kJobs{{
      {"Assault Rifle Guard", 10, true, 0},
      {"House Cleaner", 1, false, 1},
      {"Supplies Scavenger", 15, true, 2},
      {"Toilet Scrubber", 1, false, 3},
      {"Elite Sniper", 20, true, 4},
      {"Bed Maker", 1, false, 5},
      {"Nightwatch Guard", 12, true, 6},
      {"Floor Scrubber", 1, false, 7},
      {"Supplies Manager", 15, true, 8},
      {"Trash Cleaner", 1, false, 9},
  }};
  return kJobs;
}

// The jobs of one kind in catalogue order; the saved location picks one and moves on.
const JobDetail& Rotate(bool reward, int32_t& loc) {
  std::array<const JobDetail*, JobsList::kJobCount> pick{};
  int32_t n = 0;
  for (const JobDetail& j : Catalogue())
    if (j._isReward == reward) pick[static_cast<size_t>(n++)] = &j;
  // A saved location outside the list (a damaged or foreign record) starts the rotation over.
  if (loc < 0 || loc >= n) loc = 0;
  const JobDetail& job = *pick[static_cast<size_t>(loc)];
  if (++loc >= n) loc = 0;
  return job;
}

}  // namespace

std::span<const JobDetail> JobsList::jobs() { return Catalogue(); }

const JobDetail* JobsList::At(int32_t position) {
  if (position < 0 || position >= kJobCount) return nullptr;
  return &Catalogue()[static_cast<size_t>(position)];
}

int32_t JobsList::SalaryOf(int32_t position) {
  const JobDetail* j = At(position);
  return j ? j->_salary : 0;
}

const JobDetail& JobsList::GetRewardJob() { return Rotate(true, pd::saveData().rewardJobLoc); }
const JobDetail& JobsList::GetBasicJob() { return Rotate(false, pd::saveData().basicJobLoc); }

}  // namespace sr
