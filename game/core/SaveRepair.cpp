/*
 * Brings a decoded record into the ranges and list lengths expected of it, changing it in place
 * and returning one message per kind of repair. Selections and gun states come first, then the
 * lists describing people are fitted to their name lists, then unknown templates and jobs are
 * replaced. The order matters, because the template step writes to the looks lists by name index.
 * A second run on the same record must return no messages, which checkSaveFileInput verifies.
 */
#include "game/core/SaveRepair.h"

#include <algorithm>

#include "game/core/SaveDump.h"

namespace sr {

namespace {

// Escaping keeps a name with line breaks or control characters on one line of the log.
std::string quote(std::string_view s) {
  std::string out;
  appendDumpString(out, s);
  return out;
}

bool isTemplate(std::string_view name) {
  return std::find(kSurvivorTemplates.begin(), kSurvivorTemplates.end(), name) != kSurvivorTemplates.end();
}

// Makes `list` as long as the `count` people it describes.
void fitTo(std::vector<int32_t>& list, size_t count, int32_t fill, const char* listName, const char* people,
           std::vector<std::string>& log) {
  // A list that already fits adds no message, so an intact record gives an empty log.
  if (list.size() == count) return;
  log.push_back(std::string(listName) + " had " + std::to_string(list.size()) + " entries for " +
                std::to_string(count) + " " + people + "; " + (list.size() > count ? "cut to " : "filled with ") +
                (list.size() > count ? std::to_string(count) : std::to_string(fill)));
  // Cuts from the end or appends, so surviving entries keep their index and their person. With 3
  // entries for 5 residents and fill -1, the last two residents get -1.
  list.resize(count, fill);
}

// People with an unknown template become the fallback person with random looks (-1), as
// their looks index the old template's palette.
void fixTemplates(std::vector<std::string>& names, std::initializer_list<std::vector<int32_t>*> looks,
                  const char* listName, std::vector<std::string>& log) {
  // Each list in `looks` must be at least as long as `names`, as it is indexed without a check;
  // fitTo has to run first.
  size_t bad = 0;
  std::string first;
  for (size_t i = 0; i < names.size(); ++i) {
    if (isTemplate(names[i])) continue;
    // Saved before the next line overwrites it, so that the message can show one original name.
    if (bad++ == 0) first = names[i];
    // The fallback has to be among kSurvivorTemplates itself, or the next run would replace it
    // again.
    names[i] = std::string(kFallbackTemplate);
    for (auto* l : looks) (*l)[i] = -1;
  }
  if (bad)
    log.push_back(std::string(listName) + ": " + std::to_string(bad) + " unknown template name(s) (first " +
                  quote(first) + ") replaced with " + quote(kFallbackTemplate));
}

}  // namespace

std::vector<std::string> repairSave(SaveData& d) {
  std::vector<std::string> log;

  if (d.currentGun < 0 || d.currentGun >= kGunCatalogueSize) {
    log.push_back("currentGun " + std::to_string(d.currentGun) + " is not one of the " +
                  std::to_string(kGunCatalogueSize) + " guns; set to 0");
    d.currentGun = 0;
  }
  if (d.currentVehicle < 0 || d.currentVehicle >= kVehicleCatalogueSize) {
    log.push_back("currentVehicle " + std::to_string(d.currentVehicle) + " is not one of the " +
                  std::to_string(kVehicleCatalogueSize) + " vehicles; set to 0");
    d.currentVehicle = 0;
  }
  // Only a short list is changed; extra entries beyond the catalogue stay.
  if (d.gunStatus.size() < static_cast<size_t>(kGunCatalogueSize)) {
    log.push_back("gunStatus had " + std::to_string(d.gunStatus.size()) + " entries; filled up to " +
                  std::to_string(kGunCatalogueSize) + " as in a new record");
    const SaveData fresh;
    // Starts at the old size, so stored states are kept. The missing ones take a new record's
    // value at the same index, or 0 where that record has none.
    for (size_t i = d.gunStatus.size(); i < static_cast<size_t>(kGunCatalogueSize); ++i)
      d.gunStatus.push_back(i < fresh.gunStatus.size() ? fresh.gunStatus[i] : 0);
  }

  // Residents: the names list says who they are; looks (-1: chosen at random) and jobs follow it.
  const size_t residents = d.safeHousePeople.size();
  fitTo(d.safeHousePeopleHair, residents, -1, "safeHousePeopleHair", "residents", log);
  fitTo(d.safeHousePeopleDress, residents, -1, "safeHousePeopleDress", "residents", log);
  fitTo(d.safeHousePeopleHat, residents, -1, "safeHousePeopleHat", "residents", log);
  fitTo(d.safeHousePeoplePants, residents, -1, "safeHousePeoplePants", "residents", log);
  fitTo(d.safeHousePeopleShirt, residents, -1, "safeHousePeopleShirt", "residents", log);
  // Jobs get a real job as filler instead of -1, which the range check further down would count as
  // bad.
  fitTo(d.jobsTracker, residents, kFallbackJob, "jobsTracker", "residents", log);
  const size_t queued = d.safeHousePeoplePre.size();
  fitTo(d.safeHousePeoplePreHair, queued, -1, "safeHousePeoplePreHair", "queued people", log);
  fitTo(d.safeHousePeoplePreDress, queued, -1, "safeHousePeoplePreDress", "queued people", log);
  fitTo(d.safeHousePeoplePreHat, queued, -1, "safeHousePeoplePreHat", "queued people", log);
  fitTo(d.safeHousePeoplePrePants, queued, -1, "safeHousePeoplePrePants", "queued people", log);
  fitTo(d.safeHousePeoplePreShirt, queued, -1, "safeHousePeoplePreShirt", "queued people", log);

  // jobsTracker is left out on purpose of the looks: a resident whose template is replaced keeps
  // their job.
  fixTemplates(d.safeHousePeople,
               {&d.safeHousePeopleHair, &d.safeHousePeopleDress, &d.safeHousePeopleHat, &d.safeHousePeoplePants,
                &d.safeHousePeopleShirt},
               "safeHousePeople", log);
  fixTemplates(d.safeHousePeoplePre,
               {&d.safeHousePeoplePreHair, &d.safeHousePeoplePreDress, &d.safeHousePeoplePreHat,
                &d.safeHousePeoplePrePants, &d.safeHousePeoplePreShirt},
               "safeHousePeoplePre", log);

  size_t badJobs = 0;
  for (auto& job : d.jobsTracker) {
    if (job >= 0 && job < kJobCatalogueSize) continue;
    ++badJobs;
    // A negative job becomes 0 and one past the end becomes the last job, kJobCatalogueSize - 1.
    // Both pass the check above on the next run.
    job = std::clamp(job, 0, kJobCatalogueSize - 1);
  }
  if (badJobs)
    log.push_back("jobsTracker: " + std::to_string(badJobs) + " job(s) outside the " +
                  std::to_string(kJobCatalogueSize) + " jobs moved to the nearest job");
  // Empty exactly when nothing had to be changed.
  return log;
}

}  // namespace sr
