/*
 * Computes upgrade values and costs from the save record, measures play time, and drives the
 * flash, sound and zombie colour helpers. The shared fields are static and stay set until
 * something writes them or RestoreDefaults() runs. Each timer needs its start call first:
 * ResetStartTime() before GetTimePassed(), StartLevelTime() before GetLevelTime().
 */
#include "game/core/gv.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "game/core/AudioSource.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/level/LevelRunner.h"

#include <spdlog/spdlog.h>

namespace sr {

namespace {

// The economy is worked out in single precision and floored, as the tuning was made that way;
// it is exact for any upgrade level the game reaches.
int32_t Linear(float factor, int32_t level, float base) {
  // At upgrade level 3 a speed cost is 10 * 3 + 100 = 130.
  return static_cast<int32_t>(std::floor(factor * static_cast<float>(level) + base));
}

}  // namespace

int32_t gv::GetSpeedValue() { return Linear(2.0f, pd::saveData().upgrade0, 0.0f); }
int32_t gv::GetSpeedCost() { return Linear(10.0f, pd::saveData().upgrade0, 100.0f); }
int32_t gv::GetMaxValue() { return Linear(1.0f, pd::saveData().upgrade1, 3.0f); }
int32_t gv::GetMaxCost() { return Linear(10.0f, pd::saveData().upgrade1, 100.0f); }
int32_t gv::GetCashValue() { return Linear(10.0f, pd::saveData().upgrade2, 50.0f); }
int32_t gv::GetCashCost() { return Linear(10.0f, pd::saveData().upgrade2, 100.0f); }
int32_t gv::GetLevelMaxXP(int32_t lvl) { return Linear(50.0f, lvl, 100.0f); }

int32_t gv::GetIsBossLevel() {
  const int32_t street = pd::saveData().currentStreet;
  return (street == 2 || street == 6) ? 1 : 0;
}

// -1 marks that no gun is lent, so 0 still counts as a gun ID.
int32_t gv::GetGunID() { return tempOfferGunID != -1 ? tempOfferGunID : pd::saveData().currentGun; }

void gv::ResetStartTime() { startedGameTime = Util::UtcNow(); }

int32_t gv::GetTimePassed() { return GetSecondsPassed(startedGameTime, Util::UtcNow()); }

int32_t gv::GetSecondsPassed(DateTime d1, DateTime d2) {
  // duration_cast truncates toward zero: 2.9 s is 2, -2.9 s is -2.
  return static_cast<int32_t>(std::chrono::duration_cast<std::chrono::seconds>(d2 - d1).count());
}

// GetLevelTime() subtracts from the same local clock; mixing in UtcNow() would add the zone offset
// to the result.
void gv::StartLevelTime() { startTime = Util::LocalNow(); }

// Keeps fractions of a second, unlike GetSecondsPassed(): 2.9 s stays 2.9.
float gv::GetLevelTime() {
  return static_cast<float>(std::chrono::duration<double>(Util::LocalNow() - startTime).count());
}

void gv::ResetClothesSafe() {
  savedClothes0 = -1;
  savedClothes1 = -1;
  savedHairID = -1;
}

void gv::Flash(float amt, float spd) {
  if (!core || !core->Flash) return;
  eng::Image* img = core->Flash.get();
  eng::Object& o = *img->object();
  eng::Tweens& tw = eng::tweens(o.world());
  // Stops an earlier flash first, otherwise two tweens would write the image's colour at once.
  tw.cancel(o);
  // The tween can outlive the image, so the callback holds a tracked reference and checks it on
  // each step.
  const eng::Ref<eng::Image> ref(img);
  tw.value(o, amt, 0.0f, spd, [ref](float a) {
    if (eng::Image* i = ref.get()) i->color = Util::GetColor("FFFFFF", a);
  });
}

void gv::PlaySFX(AudioSource& src, float pitch) {
  if (!pd::saveData().audioEnabled) return;
  // Only exactly -1 asks for a random pitch; any other value is used as given.
  if (pitch == -1) pitch = eng::random().range(0.8f, 1.0f);
  src.pitch = pitch;
  src.Play();
}

void gv::SetZombieColor(int32_t id) {
  if (id != -1) {
    zombieColorID = id;
    return;
  }
  const LevelRunner* runner = core ? core->levelRunner.get() : nullptr;
  // Without a level the count is 0, and the draw from 0 to 0 gives index 0.
  const int32_t n = runner ? static_cast<int32_t>(runner->zombieColors.size()) : 0;
  zombieColorID = eng::random().range(0, n);
  spdlog::info("ZOMBIE COLOR ID: {}", zombieColorID);
}

// core is reset by hand because it is not in SR_GV_FIELDS; a field added to that list is covered
// here automatically. Util's clock and vibration lock are not touched.
void gv::RestoreDefaults() {
  core = nullptr;
#define SR_GV_RESET(type, name, value) name = value;
  SR_GV_FIELDS(SR_GV_RESET)
#undef SR_GV_RESET
}

}  // namespace sr
