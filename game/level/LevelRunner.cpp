// Level setup: tuning, the first zombies, the survivor, the HUD and the camera.
#include "game/level/LevelRunner.h"
#include "game/armoury/GunShopGame.h"
#include "game/screens/Home.h"
#include "game/screens/Retry.h"
#include "game/screens/OfferPopup.h"
#include "game/core/Wiring.h"

#include <cmath>
#include <spdlog/spdlog.h>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "game/armoury/Vehicle.h"
#include "game/combat/Grenade.h"
#include "game/combat/Gun.h"
#include "game/combat/HitFeedback.h"
#include "game/combat/TouchDragger.h"
#include "game/core/Core.h"
#include "game/core/MainUI.h"
#include "game/core/DataManager.h"
#include "game/core/Progression.h"
#include "game/core/Wiring.h"
#include "game/core/gv.h"
#include "game/core/Wiring.h"
#include "game/enemies/Zombie.h"
#include "game/enemies/ZombieCar.h"
#include "game/enemies/ZombieTypes.h"
#include "game/level/LevelDetails.h"
#include "game/level/Runner_SceneManager.h"
#include "game/screens/SimpleLevelBar.h"
#include "game/services/GA.h"
#include "game/services/TutorialManager.h"
#include "game/survivors/RunningMan.h"

namespace sr {

namespace {

// The extra attack's share of the level bar.
int ExtraAllowance(int extra) {
  // FillLevelBar adds this to the bar's length. Kinds outside 1 to 4 add nothing; 5 zombies, no
  // further waves and kind 3 make a bar of 15.
  switch (extra) {
    case 1: return 8;
    case 2: return 7;
    case 3: return 10;
    case 4: return 12;
    default: return 0;
  }
}

// TakeTuning logs the cached detail before it fetches the level's own, so a null pointer is
// expected here and gives an empty text.
std::string DetailText(const LevelDetail* d) {
  if (!d) return {};
  return fmt::format("{} sendCount={} sendMore={} sendMoreCount={} extra={} sendBomber={} eliteCount={}",
                     d->_zomb ? std::string(d->_zomb->_path) : std::string("none"), d->sendCount,
                     d->sendMore, d->sendMoreCount, d->extra, d->sendBomber, d->eliteCount);
}

// Zombies across the street in two alternating groups: three lanes from the first z, then four
// from -4, 1.8 apart.
class LanePattern {
 public:
  explicit LanePattern(float first) : z_(first) {}
  float value() const { return z_; }
  // Steps from the z the caller really used, not from the stored one. From -3.56 the lanes run
  // -3.56, -1.76, 0.04, then -4, -2.2, -0.4, 1.4, then -3.56 again.
  void advance(float from) {
    ++index_;
    const int groupSize = group_ == 0 ? 3 : 4;
    if (index_ < groupSize) {
      z_ = from + 1.8f;
      return;
    }
    // The restart values are fixed, whatever first z the constructor got: the 0.2 shift of fake
    // zombies lasts for the first three lanes only.
    z_ = group_ == 0 ? -4.0f : -3.56f;
    group_ = 1 - group_;
    index_ = 0;
  }

 private:
  float z_;
  int group_ = 0;
  int index_ = 0;
};

}  // namespace

// An extra of -1 hands the choice to the saved extrasLoc; other values stand as they are. Needs
// lvlDetails, so TakeTuning has to come first.
int LevelRunner::ExtraKind() const {
  return lvlDetails->extra == -1 ? pd::saveData().extrasLoc : lvlDetails->extra;
}

// The phases build on each other: TakeTuning sets lvlDetails, which Kind() dereferences;
// LoadSurvivor makes the two copies that SeatSurvivor places; FillStreet fills the zombie list
// that FillLevelBar counts. gv::core must be set before the call.
void LevelRunner::InitMe(bool _isBoss) {
  Core& core = *gv::core;
  SimpleLevelBar* bar = core.mainUI ? core.mainUI->levelBar.get() : nullptr;
  TakeTuning(_isBoss, bar);
  LoadSurvivor(core);
  ResetStreet(core);
  SeatSurvivor();
  ResetTarget();
  if (hand) hand->setActive(false);
  Pulse();
  FillStreet(core);
  ArmPlayer(core);
  StartSideAttacks(core);
  // TakeTuning has hidden the bar on a boss street, so no length is worked out there.
  if (bar && bar->object()->activeSelf()) FillLevelBar(*bar);
}

// The level's tuning, and the counters that follow from it.
void LevelRunner::TakeTuning(bool _isBoss, SimpleLevelBar* bar) {
  SaveData& save = pd::saveData();
  if (bar) bar->object()->setActive(true);
  isBoss = _isBoss;
  if (_isBoss) {
    if (bar) bar->object()->setActive(false);
    gv::runnerLoadPath = "";
  }
  spdlog::info("== LEVEL RUNNER INIT: {}", DetailText(LevelDetails::cachedDetail.get()));
  // Kind() reads through lvlDetails, so no question about the zombie kind may move above this
  // line.
  lvlDetails = LevelDetails::GetLevelDetails();
  // A splitter street sends no later groups; sendMoreCounter below becomes 0 with it.
  if (Kind().isSplitter) lvlDetails->sendMore = 0;
  if (save.hiddenLevelID >= Progression::kBomberFrom) {
    // The integer range leaves out its upper end, as the index pick in GetZombieColor relies on,
    // so 0 to 29 out of 100 values is a 30 percent chance. A failed roll leaves a bomber set by
    // the tuning in place.
    if (eng::random().range(0, 100) <= 29) lvlDetails->sendBomber = 1;
    // Comes after the roll so that it overrides both the roll and the tuning for flying kinds.
    if (Kind().isFlying) lvlDetails->sendBomber = 0;
  }
  // Stands outside the level check, so a boss street loses its bomber at any hiddenLevelID.
  if (_isBoss) lvlDetails->sendBomber = 0;
  // For kinds that can't send more, only the counter is zeroed. FillLevelBar multiplies by the
  // counter, so their bar isn't stretched by groups that never come.
  sendMoreCounter = Kind().canSendMore ? lvlDetails->sendMore : 0;
  // Has to be set before ResetStreet, which copies it into deathCounter.
  deathCounterMax = kDeathCounterMax;
  GA::LogCustom(save.autoAim == 1 ? "PlayedLevelAutoAimON" : "PlayedLevelAutoAimOFF");
}

// The survivor chosen on the home screen, running and seated; without one the danger edges show.
void LevelRunner::LoadSurvivor(Core& core) {
  eng::World& w = world();
  if (!gv::runnerLoadPath.empty()) {
    // Two instances of one template: the first runs beside the vehicle, the second sits in it.
    // Either ref stays empty when the template or its RunningMan is missing, and SeatSurvivor
    // checks them separately.
    eng::Object* a = w.instantiate(gv::runnerLoadPath, object());
    eng::Object* b = w.instantiate(gv::runnerLoadPath, object());
    if (a) runningMan = a->get<RunningMan>();
    if (b) sittingMan = b->get<RunningMan>();
    if (sittingMan) sittingMan->savedPath = gv::runnerLoadPath;
    if (auto* damageFader = Need(core.damageFader, "core.damageFader")) damageFader->Close();
  } else if (core.damageFader) {
    core.damageFader->Open();
  }
}

// Shadows, time and the street back to fighting.
void LevelRunner::ResetStreet(Core& core) {
  eng::World& w = world();
  w.system<eng::RenderSettings>().shadowDistance = 78;
  if (standingMan) standingMan->setActive(false);
  w.setTimeScale(1);
  // A slow motion cut short by the previous level's teardown would leave the step short.
  w.setFixedDeltaTime(0.02f);

  if (Runner_SceneManager* sm = core.sceneManager.get()) {
    sm->speed = 20;
    sm->TransitionRandom();
    sm->OnSides();
    sm->ToggleSky(false);
  }
  deathCounter = deathCounterMax;
}

// The running survivor beside the vehicle, its seated copy hidden until the rescue.
void LevelRunner::SeatSurvivor() {
  RunningMan* rm = runningMan.get();
  // Without a running survivor nothing is seated and MoveManLeft isn't scheduled.
  if (!rm) return;
  rm->object()->setActive(true);
  if (sittingMan) sittingMan->object()->setActive(false);
  if (runningManRef) rm->object()->mirror(*runningManRef);
  if (sittingMan && sittingManRef) sittingMan->object()->mirror(*sittingManRef);
  if (sittingMan) sittingMan->Sit();
  // SnapLeft comes on top of the delayed MoveManLeft for a survivor with a pet, not in its place.
  if (rm->pet) SnapLeft();
  invoke("MoveManLeft", 1.0f);
  rm->SetRunning(false, false);
  if (sittingMan) sittingMan->SetSitting();
}

// The first zombies, or the boss sequence, and the HUD that goes with them.
void LevelRunner::FillStreet(Core& core) {
  // A boss street gets no zombies at this point; BossIntro builds its fake ones.
  if (isBoss) {
    // Skipped on a retry, because StartSideAttacks makes this call itself when the offer isn't
    // showing.
    if (!gv::didRetry && core.home) core.home->ContinueBoss();
    if (auto* money = Need(&MainUI::money, "core.mainUI.money")) money->object()->setActive(false);
  } else {
    BuildZombies(false, false, false);
    if (auto* money = Need(&MainUI::money, "core.mainUI.money")) money->object()->setActive(true);
  }

  if (auto* bombButton = Need(core.bombButton, "core.bombButton")) bombButton->setActive(false);
  if (grenadeExplode && grenadeExplode->bomb)
    grenadeExplode->bomb->setActive(pd::saveData().hiddenLevelID >= Progression::kGrenadeFrom);
  // A boss street doesn't switch the dragger on here; RemakeWorld does that when the fight starts.
  if (!isBoss && core.touchDragger) core.touchDragger->object()->setActive(true);
}

// The camera on the street, the gun loaded, the grenade reset.
void LevelRunner::ArmPlayer(Core& core) {
  if (eng::Object* cam = core.cameraMover.get()) {
    // Detached first: without a parent the local position and angles set next are world values, so
    // the street constants hold wherever the camera was attached before.
    cam->setParent(nullptr, true);
    cam->setLocalPosition(Core::kStreetCamPos);
    cam->setLocalEulerAngles(Core::kStreetCamRot);
  }
  // Kept rounds of the lent laser: it stays the gun in use.
  if (gv::laserRounds != 0)
    if (OfferPopup* offer = Need(core.offer, "core.offer")) gv::tempOfferGunID = offer->gunID;

  // Follows the block above so that tempOfferGunID is settled before the gun takes its type.
  if (gun) gun->SetGunType();
  if (auto* bullets = Need(&MainUI::bullets, "core.mainUI.bullets")) bullets->object()->setActive(true);
  if (grenadeExplode) grenadeExplode->ResetBomb();
}

// The timed surprises, the vehicle's engine, the aim and the walking bomb.
void LevelRunner::StartSideAttacks(Core& core) {
  if (pd::saveData().hiddenLevelID == 0)
    if (TutorialManager* t = Need(core.tutorialManager, "core.tutorialManager")) t->ShowTutorial("start");
  if (!isBoss) invoke("ShowSupriseTxt", 7.0f);
  // Written before the offer is opened below, so that Open already meets the raised count.
  if (gv::didRetry) pd::saveData().offeredCount = 999;
  if (OfferPopup* offer = Need(core.offer, "core.offer")) {
    offer->Open(true);
    // A retried boss fight starts when the offer closes; with the laser owned no offer comes,
    // so the boss is brought in here instead of leaving the street empty.
    if (isBoss && gv::didRetry && !offer->object()->activeSelf() && core.home) core.home->ContinueBoss();
  }
  if (tractor) tractor->Begin();
  if (auto* touchDragger = Need(core.touchDragger, "core.touchDragger")) touchDragger->CheckAim(false);
  // The flag is final by now: TakeTuning has made the roll and cleared it for boss streets.
  if (lvlDetails->sendBomber == 1) SendExploder();
}

// The progress bar's length: every zombie the level will send, the extra attack included.
void LevelRunner::FillLevelBar(SimpleLevelBar& bar) {
  const int allowance = ExtraAllowance(ExtraKind());
  spdlog::info("BAR CHECKING {}  {}  {}  {}", zombies.size(), sendMoreCounter, lvlDetails->sendMoreCount,
               allowance);
  // Uses the zombies really built, with elites and the retry cut included, not sendCount. With 6
  // zombies, a counter of 2, a sendMoreCount of 4 and extra kind 1 the bar is 6 + 2 * 4 + 8 = 22.
  // A splitter street has a fixed length.
  bar.maxBar = Kind().isSplitter
                   ? 7.0f
                   : static_cast<float>(static_cast<int>(zombies.size()) +
                                        sendMoreCounter * lvlDetails->sendMoreCount + allowance);
  bar.current = 0;
  bar.SetBar();
}

// LevelManager calls this just before it destroys the level object. Empty refs are skipped, and
// the list needs no clearing because the runner goes with the level.
void LevelRunner::ClearLevel() {
  for (auto& h : hangers)
    if (h) world().destroy(h->object());
}

// Fills the street in layers where later rules overwrite earlier ones: zombie kind, splitter,
// fake, boss. The retry cut and the elites are then applied to whatever count is left. Needs
// lvlDetails with a zombie kind set.
void LevelRunner::BuildZombies(bool _isFake, bool _isBoss, bool) {
  eng::World& w = world();
  const SaveData& save = pd::saveData();
  // Must precede Kind() below, which reads _zomb. The change stays in lvlDetails, so later calls
  // to Kind() also see the first table entry.
  if (_isBoss) lvlDetails->_zomb = &ZombieTypes::zombies[0];
  const ZombieType& kind = Kind();
  aliveZombies = lvlDetails->sendCount;
  // The three lists are emptied together, since AdjustZombies sends living zombies to the places
  // stored in the other two.
  zombies.clear();
  zombiePositions.clear();
  zombieRotations.clear();

  float xNear = -10, xFar = -30;
  // After the first level zombies start further out, at x from -60 to -20 instead of -30 to -10.
  if (save.hiddenLevelID != Progression::kFirstLevel) xNear = -20, xFar = -60;
  if (kind._path == "bomb") {
    // The bomb kind ignores the tuned sendCount: 8 from city 1 on, 5 before it.
    aliveZombies = save.currentCity >= 1 ? 8 : 5;
    xNear = -20, xFar = -80;
  }
  if (kind._path == "ghoul") xNear = -20, xFar = -80;
  const float y = kind._path == "stick" ? -6.07f : -5.51f;
  float firstZ = -3.56f;
  if (kind.isSplitter) {
    aliveZombies = 1;
    firstZ = 0;
  }
  if (_isFake) {
    aliveZombies = kind.isSplitter ? 2 : 30;
    xNear = -10, xFar = -80;
    firstZ += 0.2f;
  }
  // Tested after the fake case on purpose: BossIntro passes both flags, and the boss's 10 zombies
  // and x from -60 to -30 must win over 30 and -80 to -10. The fake lane shift remains.
  if (_isBoss) {
    aliveZombies = 10;
    xNear = -30, xFar = -60;
  }
  if (gv::didRetry) {
    // Ties go to the even number under the default rounding mode: 5 gives 3.5 and so 4, 15 gives
    // 10.5 and so 10. A single splitter gives 0.7 and stays 1.
    const float scaled = static_cast<float>(aliveZombies) * 0.7f;
    aliveZombies = static_cast<int32_t>(std::nearbyint(scaled));  // halves to even
  }
  // Added after the retry cut, so elites are never thinned out: a sendCount of 10 with 2 elites
  // makes 12 zombies, or 9 on a retry. A splitter gets no extra body; its first zombie is promoted
  // instead.
  if (!kind.isSplitter) aliveZombies += lvlDetails->eliteCount;

  LanePattern lane(firstZ);
  const int count = aliveZombies;
  for (int i = 0; i < count; ++i) {
    eng::Object* o = w.instantiate(kind.TemplateName(), zombieHolder.get());
    // A template that can't be made ends the loop, and the lists keep what was built so far.
    if (!o) break;
    o->setActive(true);
    float x = eng::random().range(xFar, xNear);
    if (kind.isSplitter) x = -50;
    float z = lane.value();
    // On the first level all zombies come down the middle; only their x differs.
    if (save.hiddenLevelID == Progression::kFirstLevel) z = 0;
    // The fake splitter pair stands at 0 and 2.3, overriding the lane pattern.
    if (kind.isSplitter) z = i == 0 ? 0.0f : (i == 1 ? 2.3f : z);
    o->setLocalPosition({x, y, z});
    lane.advance(z);
    Zombie* zomb = o->get<Zombie>();
    if (!zomb) continue;
    zomb->InitMe(kind);
    zomb->isFake = _isFake;
    zombies.emplace_back(zomb);
    // Switched off and on again once InitMe and isFake are done, so that the zombie is activated
    // with both in place.
    o->setActive(false);
    o->setActive(true);
    if (kind.isSplitter) {
      // A splitter street has at most one elite, the first zombie, however high eliteCount is.
      if (lvlDetails->eliteCount >= 1 && i == 0) zomb->SetElite();
    } else if (i >= count - lvlDetails->eliteCount) {
      // The last eliteCount zombies are the elites: with 9 in all and 2 elites, those at i = 7 and
      // 8. They keep their x but leave their lane for a random z near the middle.
      zomb->SetElite();
      eng::vec3 p = o->localPosition();
      p.z = eng::random().range(-1.5f, 1.5f);
      o->setLocalPosition(p);
    }
  }
  // A separate pass after all placing, so that the elites' final z is what gets stored for
  // AdjustZombies.
  for (auto& z : zombies) {
    if (!z) continue;
    zombiePositions.push_back(z->object()->localPosition());
    zombieRotations.push_back(z->object()->localEulerAngles());
  }
}

// Sets out the two survivors to choose between, one on each side of the street, before a backdrop
// of fake zombies. Either may be missing without affecting the other.
void LevelRunner::MakeChoiceRunners(const std::string& _choicePath0, const std::string& _choicePath1) {
  eng::World& w = world();
  eng::Object* a = w.instantiate(_choicePath0, object());
  eng::Object* b = w.instantiate(_choicePath1, object());
  choiceMan0 = a ? a->get<RunningMan>() : nullptr;
  choiceMan1 = b ? b->get<RunningMan>() : nullptr;
  const float zs[2] = {-3.45f, 3.45f};
  RunningMan* men[2] = {choiceMan0.get(), choiceMan1.get()};
  for (int k = 0; k < 2; ++k) {
    RunningMan* m = men[k];
    if (!m) continue;
    m->object()->setActive(true);
    if (runningManRef) m->object()->mirror(*runningManRef);
    // Only z is replaced; x and y stay as mirrored from runningManRef, so both men stand level
    // with each other.
    eng::vec3 p = m->object()->localPosition();
    p.z = zs[k];
    m->object()->setLocalPosition(p);
  }
  if (choiceMan0) choiceMan0->RotateHead();
  for (RunningMan* m : men)
    if (m) m->SetRunning(true, false);
  // BuildZombies reads lvlDetails at once, so it is fetched first. The fake flag then asks for 30
  // zombies, or 2 splitters, before any retry cut and elites.
  lvlDetails = LevelDetails::GetLevelDetails();
  BuildZombies(true, false, false);
}

void LevelRunner::MakeCrowd() {
  static constexpr const char* kNames[2] = {"RunningKid", "RunningGirl"};
  static constexpr eng::vec3 kSpots[5] = {
      {-4.76f, -5.52f, -2.44f}, {-3.6f, -5.44f, 0}, {-4.76f, -5.52f, 2.52f},
      {-4.05f, -5.47f, 1.15f},  {-4.74f, -5.52f, 2.71f}};
  // Makes a kid, a girl and another kid on the first three spots. BossFight lets crowd[1] speak,
  // which is the girl when none of them failed to load.
  for (int k = 0; k < 3; ++k) {
    eng::Object* o = world().instantiate(kNames[k % 2], object());
    RunningMan* m = o ? o->get<RunningMan>() : nullptr;
    if (!m) continue;
    o->setActive(true);
    if (runningManRef) o->mirror(*runningManRef);
    m->ForcePosition(kSpots[k % 5]);
    // Appends without clearing, so a second call would add to the crowd instead of replacing it.
    crowd.emplace_back(m);
    m->defaultScale = 3.5f;
    m->SetRunning(false, true);
    m->FinishRotateHead();
    m->RandomColors();
    m->speech = "HELP US!";
  }
}

void LevelRunner::ToggleCrowd(bool _on) {
  for (auto& m : crowd)
    if (m) m->object()->setActive(_on);
}

// Puts the gun, the ammunition and the aim back to a fighting state; BossFight calls it before it
// starts the boss's sequence.
void LevelRunner::RemakeWorld() {
  Core& core = *gv::core;
  rescueState = 0;
  if (standingMan) standingMan->setActive(false);
  if (auto* bullets = Need(&MainUI::bullets, "core.mainUI.bullets")) bullets->object()->setActive(true);
  if (auto* reloader = Need(&MainUI::reloader, "core.mainUI.reloader")) reloader->Close();
  if (gun) {
    if (gun->gunTarget) gun->gunTarget->setActive(true);
    if (gun->gunLine) gun->gunLine->setActive(true);
    gun->ToggleBlocker(false);
  }
  // Refilled before SetCount below, which passes this number to the display.
  gv::bulletCount = gv::bulletMax;
  if (auto* bullets = Need(&MainUI::bullets, "core.mainUI.bullets")) bullets->SetCount(gv::bulletCount);
  ResetTarget();
  if (auto* touchDragger = Need(core.touchDragger, "core.touchDragger")) touchDragger->object()->setActive(true);
}

eng::MaterialPtr LevelRunner::GetZombieColor() {
  gv::zombieColorID = 4;
  // With no materials there is no index to draw, so the caller gets null and must cope with it.
  // zombieColorID has been set to 4 even then.
  if (zombieColors.empty()) return nullptr;
  return zombieColors[static_cast<size_t>(eng::random().range(0, static_cast<int>(zombieColors.size())))];
}

// Closes the gaps after losses by gliding the living zombies to the stored starting places within
// one second.
void LevelRunner::AdjustZombies() {
  eng::Tweens& tw = eng::tweens(world());
  size_t k = 0;
  for (auto& z : zombies) {
    // Skipped zombies don't advance k, so the rest move up: with the second of four gone, the
    // third takes slot 1 and the fourth slot 2. The size checks leave zombies beyond the stored
    // places where they are.
    if (!z || z->isDestroyed) continue;
    if (k < zombiePositions.size()) tw.move(*z->object(), zombiePositions[k], 1.0f);
    if (k < zombieRotations.size()) tw.rotate(*z->object(), zombieRotations[k], 1.0f);
    ++k;
  }
}

void LevelRunner::DelayedBossDestroy() {
  if (Gun* g = Need(gun, "core.levelRunner.gun"))
    if (Bullet* b = g->camBullet.get()) b->HitBoss();
}

// MoveManLeft and ShowSupriseTxt are registered under the same strings that SeatSurvivor and
// StartSideAttacks pass to invoke, so a rename has to change both places.
void LevelRunner::describe(eng::Describer& d) {
  d.op("DelayedBossDestroy", &LevelRunner::DelayedBossDestroy);
  d.field("target", target);
  d.field("tractor", tractor);
  d.field("runningMan", runningMan);
  d.field("sittingMan", sittingMan);
  d.field("mainChar0", mainChar0);
  d.field("runningManRef", runningManRef);
  d.field("sittingManRef", sittingManRef);
  d.field("standingMan", standingMan);
  d.field("choiceMan0", choiceMan0);
  d.field("choiceMan1", choiceMan1);
  d.field("mainCharSpeech", mainCharSpeech);
  d.field("mainCharSpeechTxt", mainCharSpeechTxt);
  d.field("incomingStrings", incomingStrings);
  d.field("incomingStringLoc", incomingStringLoc);
  d.field("gun", gun);
  d.field("gunRotator", gunRotator);
  d.field("zombieCar", zombieCar);
  d.field("hand", hand);
  d.field("zombies", zombies);
  d.field("zombiePositions", zombiePositions);
  d.field("zombieRotations", zombieRotations);
  d.field("zombieHolder", zombieHolder);
  d.field("crowd", crowd);
  d.field("explodeCar", explodeCar);
  d.field("textCenter", textCenter);
  d.field("isFiring", isFiring);
  d.field("canTarget", canTarget);
  d.field("disableTargetDestroyed", disableTargetDestroyed);
  d.field("hasSentExtras", hasSentExtras);
  d.field("caughtPlayer", caughtPlayer);
  d.field("aliveZombies", aliveZombies);
  d.field("grenadeExplode", grenadeExplode);
  d.field("rescueState", rescueState);
  d.field("isBoss", isBoss);
  d.field("sendMoreCounter", sendMoreCounter);
  d.field("isHitting", isHitting);
  d.field("deathCounter", deathCounter);
  d.field("deathCounterMax", deathCounterMax);
  d.field("hangers", hangers);
  d.field("hasShownBomb", hasShownBomb);
  d.field("fireRate", fireRate);
  d.field("altSide3", altSide3);
  d.field("altSide", altSide);
  d.field("altSide2", altSide2);
  d.op("SendMoreMain", &LevelRunner::SendMoreMain);
  d.op("SendMoreZombie", &LevelRunner::SendMoreZombie);
  d.op("SendWaveZombie", &LevelRunner::SendWaveZombie);
  d.op("SendWindowZombie", &LevelRunner::SendWindowZombie);
  d.op("SendHanger", &LevelRunner::SendHanger);
  d.op("DelayedEnd", &LevelRunner::DelayedEnd);
  d.op("ShowSupriseTxt", &LevelRunner::ShowSupriseTxt);
  d.op("MoveTarget", &LevelRunner::MoveTarget);
  d.op("MoveManLeft", &LevelRunner::MoveManLeft);
  d.op("MoveManRight", &LevelRunner::MoveManRight);
  d.op("BeginRescue", &LevelRunner::BeginRescue);
  d.op("JumpMan", &LevelRunner::JumpMan);
  d.op("LevelCompleteCameraMove", &LevelRunner::LevelCompleteCameraMove);
  d.op("OffHand", &LevelRunner::OffHand);
  d.op("DelayedEndCatch", &LevelRunner::DelayedEndCatch);
  d.op("Pulse", &LevelRunner::Pulse);
  d.op("ClearZombies", &LevelRunner::ClearZombies);
  d.op("ThrowGrenade", &LevelRunner::ThrowGrenade);
  d.field("gunShop", gunShop);
  d.op("EnterGunShop", &LevelRunner::EnterGunShop);
  d.op("GunShopCameraMove", &LevelRunner::GunShopCameraMove);
  d.op("EndGunShop", &LevelRunner::EndGunShop);
}

}  // namespace sr
