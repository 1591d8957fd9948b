#include "game/level/AutoPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <spdlog/spdlog.h>

#include "engine/automation/Console.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "game/combat/Grenade.h"
#include "game/combat/Gun.h"
#include "game/combat/TouchDragger.h"
#include "game/armoury/GunList.h"
#include "game/city/City.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/MainUI.h"
#include "game/core/gv.h"
#include "game/enemies/Zombie.h"
#include "game/enemies/ZombieCar.h"
#include "game/level/LevelRunner.h"
#include "game/screens/SimpleLevelBar.h"

namespace sr {

namespace {

double WallNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

LevelRunner* Runner() { return gv::core ? gv::core->levelRunner.get() : nullptr; }

// The default answer of every screen, in the order a player meets them.
constexpr const char* kDefaultAnswers[] = {
    "OfferNo",        "eliteOk",       "okNoAds",      "notifyNo",   "rateNo",
    "retry",          "next",          "homeChoice0",  "saveQuestion0", "retryRewardNoThanks",
    "TreasureNoThanks", "closeGuns",
    "closeVehicles",  "closeSafeHouse", "tapToPlay",    "play",
};

// Where the finger rests on the touch area, and how far it may wander before it is lifted.
constexpr eng::vec2 kFingerHome{0.5f, 0.35f};  // share of the screen
constexpr float kFingerMargin = 0.12f;
// A hand moves the finger at most this many pixels per frame.
constexpr float kMaxFingerStep = 40.0f;

uint64_t Fnv(const std::string& s) {
  uint64_t h = 1469598103934665603ULL;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return h;
}

}  // namespace

eng::Json AutoplaySummary::ToJson() const {
  eng::Json j;
  j["levels"] = levelsPlayed;
  j["won"] = won;
  j["lost"] = lost;
  j["kills"] = kills;
  j["gold"] = gold;
  j["gameSeconds"] = gameSeconds;
  j["wallSeconds"] = wallSeconds;
  j["frames"] = frames;
  j["physicsSteps"] = physicsSteps;
  j["peakTweens"] = peakTweens;
  j["peakZombies"] = peakZombies;
  j["peakTimers"] = peakTimers;
  j["peakObjects"] = peakObjects;
  j["streets"] = streets;
  j["cities"] = cities;
  j["currentCity"] = currentCity;
  j["currentStreet"] = currentStreet;
  j["totalStreetCount"] = totalStreetCount;
  j["hash"] = hash;
  j["stopped"] = stopped.empty() ? eng::Json(nullptr) : eng::Json(stopped);
  j["frameTimes"] = frameTimes.ToJson();
  return j;
}

AutoPlayer::AutoPlayer(eng::World& world, eng::Console& console, AutoplayOptions options)
    : world_(world), console_(console), opt_(options), wallStart_(WallNow()) {}

bool AutoPlayer::Button(const char* event, const char* command) {
  const eng::Json r = console_.handle({{"cmd", "button"}, {"event", event}, {"command", command}});
  return r.value("ok", false);
}

void AutoPlayer::Press(const eng::vec2& p) {
  console_.handle({{"cmd", "pointer"}, {"event", "down"}, {"x", p.x}, {"y", p.y}});
  finger_ = p;
  down_ = true;
}

void AutoPlayer::Release() {
  if (!down_) return;
  console_.handle({{"cmd", "pointer"}, {"event", "up"}, {"x", finger_.x}, {"y", finger_.y}});
  down_ = false;
}

Zombie* AutoPlayer::PickTarget(LevelRunner& lr) const {
  Zombie* best = nullptr;
  float bestX = -1e9f;
  auto consider = [&](Zombie* z) {
    if (!z || z->isDestroyed || z->isFake || !z->object()->activeInHierarchy()) return;
    // Down the street is world +z; the nearest zombie is the one with the smallest.
    const float x = -z->object()->position().z;
    if (x < -80.0f) return;  // beyond what a player can see
    if (x > bestX) {
      bestX = x;
      best = z;
    }
  };
  for (auto& ref : lr.zombies) consider(ref.get());
  // The car's riders and its king are the car's, not the level's list.
  if (ZombieCar* car = lr.zombieCar.get()) {
    for (auto& ref : car->carZombies) consider(ref.get());
    consider(car->zombieKing.get());
  }
  return best;
}

void AutoPlayer::Fight(LevelRunner& lr) {
  Core& core = *gv::core;
  TouchDragger* td = core.touchDragger.get();
  const eng::vec2 screen = eng::Camera::screenSize();

  // The grenade when it is ready and zombies are close, or when the tutorial asks for it.
  if (core.bombButton && core.bombButton->activeInHierarchy()) {
    int near = 0;
    bool danger = false;
    for (auto& ref : lr.zombies)
      if (Zombie* z = ref.get(); z && !z->isDestroyed && !z->isFake) {
        const float x = -z->object()->position().z;
        if (x > -29.0f) ++near;
        if (x > -14.0f) danger = true;
      }
    const bool tutorial = lr.grenadeExplode && lr.grenadeExplode->TutorialShowing();
    if (tutorial || near >= 3 || danger) Button("click", "throwBomb");
  }

  // Reloading: tap the reload bar and let go of the trigger.
  if (gv::core->mainUI && gv::core->mainUI->reloader && gv::core->mainUI->reloader->object()->activeInHierarchy()) {
    Release();
    Button("click", "tapReload");
    return;
  }
  if (!td || !td->object()->activeInHierarchy() || !td->dragRef) {
    Release();
    return;
  }
  // The trigger was let go by the game (a reload, the laser running dry): press again.
  if (down_ && !lr.isFiring) Release();

  Zombie* target = PickTarget(lr);
  if (!target) {
    Release();
    return;
  }
  eng::Camera* cam = core.mainCamera.get();
  eng::Canvas* canvas = eng::Canvas::of(*td->dragRef);
  if (!cam || !canvas) return;
  // Aim at the chest, or at the head once the zombie is close enough to hit it reliably.
  eng::Object* aimAt = target->rig ? target->rig.get() : target->object();
  for (eng::Object* bone : {target->rig ? target->rig->findDeep("chest") : nullptr,
                            -target->object()->position().z > -30.0f && target->rig
                                ? target->rig->findDeep("head")
                                : nullptr})
    if (bone) aimAt = bone;
  const eng::vec3 want = cam->worldToScreenPoint(aimAt->position() + eng::vec3(0, 0.15f, 0));
  const eng::vec3 have = td->dragRef->position();
  const eng::vec2 delta(want.x - have.x, want.y - have.y);

  if (!down_) {
    // A dry laser charges only while the trigger is let go: give it time before pressing again.
    if (const BulletMeter* meter = core.mainUI ? core.mainUI->bullets.get() : nullptr;
        gv::GetGunID() == GunList::kLaserID && meter && meter->laserMeterFill &&
        meter->laserMeter && meter->laserMeter->activeSelf() && meter->laserMeterFill->fillAmount < 0.6f)
      return;
    Press({screen.x * kFingerHome.x, screen.y * kFingerHome.y});
    return;
  }
  // The reticle moves twice the finger's movement, in canvas units.
  const float pxPerUnit = std::max(canvas->scaleFactor(), 1e-3f);
  eng::vec2 move = delta / (2.0f * pxPerUnit);
  const float len = glm::length(move);
  if (len > kMaxFingerStep) move *= kMaxFingerStep / len;
  if (len < 0.5f) return;
  eng::vec2 next = finger_ + move;
  const eng::vec2 lo = screen * kFingerMargin, hi = screen * (1.0f - kFingerMargin);
  if (next.x < lo.x || next.y < lo.y || next.x > hi.x || next.y > hi.y) {
    // Out of room: lift the finger and put it down again in the middle.
    Release();
    return;
  }
  console_.handle({{"cmd", "pointer"}, {"event", "drag"}, {"x", next.x}, {"y", next.y}});
  finger_ = next;
}

bool AutoPlayer::AnswerScreens() {
  if (answerCooldown_ > 0) {
    --answerCooldown_;
    return false;
  }
  for (const char* cmd : kDefaultAnswers)
    if (Button("click", cmd)) {
      spdlog::info("autoplay: pressed \"{}\"", cmd);
      answerCooldown_ = 20;  // let the screen close before pressing again
      return true;
    }
  return false;
}

void AutoPlayer::EndLevel(LevelRunner& lr, bool won) {
  levelOver_ = true;
  Release();
  ++sum_.levelsPlayed;
  (won ? sum_.won : sum_.lost) += 1;
  int kills = 0;
  if (gv::core->mainUI && gv::core->mainUI->levelBar) kills = static_cast<int>(gv::core->mainUI->levelBar->current);
  sum_.kills += kills;
  const int64_t gold = pd::saveData().gold;
  spdlog::info("autoplay: level {} {} (hiddenLevelID {}): kills {}, gold +{}, {:.1f} s", sum_.levelsPlayed,
               won ? "won" : "lost", pd::saveData().hiddenLevelID, kills, gold - levelGoldStart_,
               world_.time() - levelStart_);
  (void)lr;
  lastProgressFrame_ = world_.frameCount();
}

void AutoPlayer::Stop(std::string why) {
  if (done_) return;
  done_ = true;
  Release();
  nextProgress_ = 0;  // a last progress line with the end state
  sum_.stopped = std::move(why);
}

bool AutoPlayer::Think() {
  if (done_) return false;
  LevelRunner* lr = Runner();
  if (lr != level_) {
    // A new level instance: the previous one, if unfinished, was replaced by the game.
    level_ = lr;
    levelOver_ = false;
    levelStart_ = world_.time();
    levelGoldStart_ = pd::saveData().gold;
    down_ = false;
    lastProgressFrame_ = world_.frameCount();
  }
  if (sum_.levelsPlayed >= opt_.levels) {
    Stop("");
    return false;
  }
  if (Armoury()) {
    lastProgressFrame_ = world_.frameCount();
    return true;
  }
  if (lr && !levelOver_) {
    const bool exploded = lr->mainChar0 && !lr->mainChar0->activeSelf() && lr->rescueState == 0;
    if (lr->rescueState == 1) {
      EndLevel(*lr, true);
    } else if (lr->caughtPlayer || exploded) {
      EndLevel(*lr, false);
    } else if (world_.time() - levelStart_ > opt_.maxLevelSeconds) {
      Stop("a level ran past its time limit");
      return false;
    } else {
      Fight(*lr);
      lastProgressFrame_ = world_.frameCount();
      return true;
    }
    if (sum_.levelsPlayed >= opt_.levels) {
      Stop("");
      return false;
    }
  }
  if (CityMap() || Rescue() || Questions() || Interludes() || AnswerScreens()) lastProgressFrame_ = world_.frameCount();
  if (done_) return false;
  if (world_.frameCount() - lastProgressFrame_ > opt_.stallFrames)
    Stop("nothing to play or answer after the level (the screens that follow are not part of the game yet)");
  return !done_;
}

void AutoPlayer::Observe() {
  sum_.frames = world_.frameCount();
  sum_.physicsSteps = world_.physicsSteps();
  sum_.gameSeconds = world_.time();
  if (auto* tw = world_.findSystem<eng::Tweens>()) sum_.peakTweens = std::max(sum_.peakTweens, tw->count());
  if (LevelRunner* lr = Runner()) {
    size_t live = 0;
    for (auto& z : lr->zombies)
      if (z && !z->isDestroyed) ++live;
    sum_.peakZombies = std::max(sum_.peakZombies, live);
  }
  sum_.peakTimers = std::max(sum_.peakTimers, world_.timers().count());
  sum_.peakObjects = std::max(sum_.peakObjects, world_.objectCount());
  Progress();
}

AutoplaySummary AutoPlayer::Summary() const {
  AutoplaySummary s = sum_;
  s.gold = pd::saveData().gold;
  s.wallSeconds = WallNow() - wallStart_;
  const SaveData& save = pd::saveData();
  s.currentCity = save.currentCity;
  s.currentStreet = save.currentStreet;
  s.totalStreetCount = save.totalStreetCount;
  if (cityBase_ >= 0) {
    s.cities = save.currentCity - cityBase_;
    s.streets = save.totalStreetCount - streetBase_;
  }
  s.hash = GameStateHash(world_);
  return s;
}

std::string GameStateHash(eng::World& world) {
  // What a replay must reproduce: time, the save record and the level, without wall clocks.
  eng::Json j;
  j["frame"] = world.frameCount();
  j["time"] = world.time();
  j["physicsSteps"] = world.physicsSteps();
  const SaveData& s = pd::saveData();
  j["gold"] = s.gold;
  j["hiddenLevelID"] = s.hiddenLevelID;
  j["extrasLoc"] = s.extrasLoc;
  j["bombTutorial"] = s.bombTutorial;
  j["savedCount"] = s.savedCount;
  if (LevelRunner* lr = Runner()) {
    j["level"] = eng::componentJson(lr, 1);
    eng::Json zs = eng::Json::array();
    for (auto& z : lr->zombies)
      if (z) {
        const eng::vec3 p = z->object()->localPosition();
        zs.push_back({p.x, p.y, p.z, z->health, z->isDestroyed});
      }
    j["zombies"] = std::move(zs);
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(Fnv(j.dump())));
  return buf;
}

AutoplaySummary RunAutoplayHeadless(eng::World& world, const AutoplayOptions& options) {
  AutoPlayer bot(world, world.system<eng::Console>(), options);
  eng::FrameTimes times;
  using Clock = std::chrono::steady_clock;
  for (;;) {
    const auto t0 = Clock::now();
    if (!bot.Think()) break;
    world.frame(1.0f / 60.0f);
    bot.Observe();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    times.add(ms, ms);
  }
  bot.Observe();
  AutoplaySummary s = bot.Summary();
  s.frameTimes = times.summary();
  return s;
}

}  // namespace sr
