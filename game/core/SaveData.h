/*
 * Defines the persisted record together with a macro list of its field names, from which the code
 * that handles fields one by one is generated. SaveCodec.h expands the list into a field count and
 * a name table, and `visit` expands it into one call per field, so an index into the table and a
 * position in the visit mean the same field. The struct's initialisers are the values of a new
 * game record, and they also fill in whatever a loaded file or dump leaves out.
 */
#pragma once
// The one persisted record. Field order is the order in the save file; do not reorder.
#include <cstdint>
#include <string>
#include <vector>

namespace sr {

// A user defines SR_SAVE_FIELD(f), expands the list and undefines the macro again, so that the
// next user can give it another meaning. A new field needs an entry here and a member in the
// struct: an entry without a member does not compile, but a member without an entry compiles and
// is skipped by `visit`.
#define SR_SAVE_FIELDS \
  SR_SAVE_FIELD(gold) \
  SR_SAVE_FIELD(gems) \
  SR_SAVE_FIELD(savedTime) \
  SR_SAVE_FIELD(hiddenLevelID) \
  SR_SAVE_FIELD(totalStreetCount) \
  SR_SAVE_FIELD(currentStreet) \
  SR_SAVE_FIELD(cityProgress) \
  SR_SAVE_FIELD(currentCity) \
  SR_SAVE_FIELD(cityNameLoc) \
  SR_SAVE_FIELD(cityTerrainLoc) \
  SR_SAVE_FIELD(bossModelLoc) \
  SR_SAVE_FIELD(savedCount) \
  SR_SAVE_FIELD(autoAim) \
  SR_SAVE_FIELD(zombiePathLoc) \
  SR_SAVE_FIELD(offeredCount) \
  SR_SAVE_FIELD(rescueLoc) \
  SR_SAVE_FIELD(rescueRewardLoc) \
  SR_SAVE_FIELD(gunShopVisit) \
  SR_SAVE_FIELD(mysteryRewardLoc) \
  SR_SAVE_FIELD(safeHousePeople) \
  SR_SAVE_FIELD(safeHousePeoplePre) \
  SR_SAVE_FIELD(safeHousePeopleHair) \
  SR_SAVE_FIELD(safeHousePeopleDress) \
  SR_SAVE_FIELD(safeHousePeopleHat) \
  SR_SAVE_FIELD(safeHousePeoplePants) \
  SR_SAVE_FIELD(safeHousePeopleShirt) \
  SR_SAVE_FIELD(safeHousePeoplePreHair) \
  SR_SAVE_FIELD(safeHousePeoplePreDress) \
  SR_SAVE_FIELD(safeHousePeoplePreHat) \
  SR_SAVE_FIELD(safeHousePeoplePrePants) \
  SR_SAVE_FIELD(safeHousePeoplePreShirt) \
  SR_SAVE_FIELD(jobsTracker) \
  SR_SAVE_FIELD(safeHouseMax) \
  SR_SAVE_FIELD(safeHouseMoneyMax) \
  SR_SAVE_FIELD(safeHouseLevel) \
  SR_SAVE_FIELD(basicJobLoc) \
  SR_SAVE_FIELD(rewardJobLoc) \
  SR_SAVE_FIELD(currentLevel) \
  SR_SAVE_FIELD(levelLoopLoc) \
  SR_SAVE_FIELD(levelProgress) \
  SR_SAVE_FIELD(extrasLoc) \
  SR_SAVE_FIELD(firstGrenade) \
  SR_SAVE_FIELD(firstGunMenu) \
  SR_SAVE_FIELD(firstVehicleMenu) \
  SR_SAVE_FIELD(firstExit) \
  SR_SAVE_FIELD(firstSafeHouse) \
  SR_SAVE_FIELD(firstElite) \
  SR_SAVE_FIELD(upgrade0) \
  SR_SAVE_FIELD(upgrade1) \
  SR_SAVE_FIELD(upgrade2) \
  SR_SAVE_FIELD(cashBoxCash) \
  SR_SAVE_FIELD(firstCatch) \
  SR_SAVE_FIELD(currentGun) \
  SR_SAVE_FIELD(gunStatus) \
  SR_SAVE_FIELD(currentVehicle) \
  SR_SAVE_FIELD(didAskSurvey) \
  SR_SAVE_FIELD(moralGood) \
  SR_SAVE_FIELD(moralBad) \
  SR_SAVE_FIELD(questionLoc) \
  SR_SAVE_FIELD(bombTutorial) \
  SR_SAVE_FIELD(activeLanguage) \
  SR_SAVE_FIELD(languageSet) \
  SR_SAVE_FIELD(audioEnabled) \
  SR_SAVE_FIELD(firstOpen) \
  SR_SAVE_FIELD(haptics) \
  SR_SAVE_FIELD(didEnjoy) \
  SR_SAVE_FIELD(didAskRate) \
  SR_SAVE_FIELD(didAskNotification) \
  SR_SAVE_FIELD(didFirstGunShop) \
  SR_SAVE_FIELD(gdprPassed) \
  SR_SAVE_FIELD(hasAcceptedGDPR) \
  SR_SAVE_FIELD(personalisedAds) \
  SR_SAVE_FIELD(analyticsOn) \
  SR_SAVE_FIELD(secondsPlayedGame)

// Changing an initialiser also changes how older files load, since members they lack keep these
// values. The type of a field is part of the format too: a file that holds `gold` as Int32 is
// rejected, not widened.
struct SaveData {
  int64_t gold = 0;
  int32_t gems = 10;
  std::string savedTime;
  int32_t hiddenLevelID = 0;
  int32_t totalStreetCount = 0;
  int32_t currentStreet = 0;
  int32_t cityProgress = 0;
  int32_t currentCity = 0;
  int32_t cityNameLoc = 0;
  int32_t cityTerrainLoc = 0;
  int32_t bossModelLoc = 0;
  int32_t savedCount = 0;
  // Starts at 1, so a dump without this line turns it on rather than leaving it at 0.
  int32_t autoAim = 1;
  int32_t zombiePathLoc = 0;
  int32_t offeredCount = 0;
  int32_t rescueLoc = 0;
  int32_t rescueRewardLoc = 0;
  int32_t gunShopVisit = 0;
  int32_t mysteryRewardLoc = 0;
  std::vector<std::string> safeHousePeople;
  std::vector<std::string> safeHousePeoplePre;
  std::vector<int32_t> safeHousePeopleHair;
  std::vector<int32_t> safeHousePeopleDress;
  std::vector<int32_t> safeHousePeopleHat;
  std::vector<int32_t> safeHousePeoplePants;
  std::vector<int32_t> safeHousePeopleShirt;
  std::vector<int32_t> safeHousePeoplePreHair;
  std::vector<int32_t> safeHousePeoplePreDress;
  std::vector<int32_t> safeHousePeoplePreHat;
  std::vector<int32_t> safeHousePeoplePrePants;
  std::vector<int32_t> safeHousePeoplePreShirt;
  std::vector<int32_t> jobsTracker;
  int32_t safeHouseMax = 3;
  int32_t safeHouseMoneyMax = 300;
  int32_t safeHouseLevel = 0;
  int32_t basicJobLoc = 0;
  int32_t rewardJobLoc = 0;
  int32_t currentLevel = 0;
  int32_t levelLoopLoc = 0;
  int32_t levelProgress = 0;
  int32_t extrasLoc = 0;
  int32_t firstGrenade = 0;
  int32_t firstGunMenu = 0;
  int32_t firstVehicleMenu = 0;
  int32_t firstExit = 0;
  int32_t firstSafeHouse = 0;
  int32_t firstElite = 0;
  int32_t upgrade0 = 0;
  int32_t upgrade1 = 0;
  int32_t upgrade2 = 0;
  int32_t cashBoxCash = 0;
  int32_t firstCatch = 0;
  int32_t currentGun = 0;
  // Thirteen entries, the first one set. A loaded list replaces this one as a whole, so a file
  // with two entries gives a vector of two; code that indexes it cannot rely on the length.
  std::vector<int32_t> gunStatus{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  int32_t currentVehicle = 0;
  int32_t didAskSurvey = 0;
  float moralGood = 0;
  float moralBad = 0;
  int32_t questionLoc = 0;
  int32_t bombTutorial = 0;
  // Kept when the file lacks the member; a null in the file gives an empty string instead.
  std::string activeLanguage = "eng";
  int32_t languageSet = 0;
  // True booleans, written as true or false in a dump, unlike the int32_t flags around them, which
  // take numbers.
  bool audioEnabled = true;
  bool firstOpen = true;
  bool haptics = true;
  // Starts at -1, which keeps 0 distinguishable from the initial state.
  int32_t didEnjoy = -1;
  int32_t didAskRate = 0;
  int32_t didAskNotification = 0;
  int32_t didFirstGunShop = 0;
  int32_t gdprPassed = 0;
  int32_t hasAcceptedGDPR = 0;
  int32_t personalisedAds = 1;
  int32_t analyticsOn = 1;
  int32_t secondsPlayedGame = 0;

  // Floats compare by value here: 0 equals -0, and a record holding NaN differs from its own copy.
  bool operator==(const SaveData&) const = default;

  // Visits every field in file order as v(name, field). One list serves the save file,
  // the text dump and the automation console.
  template <class V>
  void visit(V&& v) {
// `v` is called with int64_t, int32_t, bool, float, string and vector fields, so it must be
// generic. There is no early exit; a caller that wants one field counts the calls.
#define SR_SAVE_FIELD(f) v(#f, f);
    SR_SAVE_FIELDS
#undef SR_SAVE_FIELD
  }
  template <class V>
  void visit(V&& v) const {
#define SR_SAVE_FIELD(f) v(#f, f);
    SR_SAVE_FIELDS
#undef SR_SAVE_FIELD
  }
};

}  // namespace sr
