/*
 * Fills the live safe house with the saved residents and scatters them over the floor.
 * BuildCharacters makes up to kMaxShown people from the save record, keeps them in runners and
 * ends with SetRandomLocation; FireSalary goes through the same list. Entries whose person is gone
 * are skipped.
 */
#include "game/safehouse/SafeHouseLive.h"

#include <algorithm>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/core/DataManager.h"
#include "game/core/Wiring.h"
#include "game/core/gv.h"
#include "game/safehouse/JobsList.h"
#include "game/survivors/HeadDynamic.h"
#include "game/survivors/RunningMan.h"

namespace sr {

void SafeHouseLive::BuildCharacters() {
  eng::Object* ref = Need(runnerRef, "safeHouseLive.runnerRef");
  if (!ref) return;
  const SaveData& save = pd::saveData();
  const int n = std::min(static_cast<int>(save.safeHousePeople.size()), kMaxShown);
  runners.reserve(static_cast<size_t>(kMaxShown));
  for (int i = 0; i < n; ++i) {
    const std::string& path = save.safeHousePeople[static_cast<size_t>(i)];
    eng::Object* o = world().instantiate(path, ref->parent());
    RunningMan* man = o ? o->get<RunningMan>() : nullptr;
    if (!man) continue;
    gv::ResetClothesSafe();
    man->savedPath = path;
    // jobsTracker runs parallel to safeHousePeople but may be shorter; an absent entry becomes -1,
    // for which At returns null and jobDetail stays as it was.
    const int32_t job = static_cast<size_t>(i) < save.jobsTracker.size() ? save.jobsTracker[static_cast<size_t>(i)] : -1;
    if (const JobDetail* detail = JobsList::At(job)) man->jobDetail = *detail;
    // Here i is the place in the save record, which can run ahead of the place in runners when an
    // entry was skipped.
    man->SetCharacterDetail(man->defaultHead, man->defaultHair, i, true);
    man->Stand();
    if (!man->isDog && man->head) man->head->SetHead(1);
    runners.emplace_back(man);
    o->mirror(*ref);
    // RunningKid, RunningGirl and RunningKidDog match neither branch, so no scale is set for them
    // here.
    if (path == "RunningDog")
      o->setLocalScale(kDogScale);
    else if (path != "RunningKid" && path != "RunningGirl" && path != "RunningKidDog")
      o->setLocalScale(kResidentScale);
    o->setActive(true);
  }
  SetRandomLocation();
}

void SafeHouseLive::SetRandomLocation() {
  eng::Random& rng = eng::random();
  for (auto& r : runners) {
    RunningMan* man = r.get();
    if (!man) continue;
    eng::Object& o = *man->object();
    o.setLocalPosition({rng.range(kMinX, kMaxX), kFloorY, rng.range(kMinZ, kMaxZ)});
    o.setLocalEulerAngles({0, rng.range(0.0f, 360.0f), 0});
    // Each resident draws a delay of its own, so they don't all set off together.
    man->invoke("WalkRandom", rng.range(0.0f, 2.0f));
  }
}

void SafeHouseLive::FireSalary() {
  for (auto& r : runners)
    if (RunningMan* man = r.get()) man->FireSalary();
}

}  // namespace sr
