#pragma once
// The autoplay bot: plays street levels like a decent player, through the same pointer and
// button events a touch screen would deliver (the automation console's inputs). It looks at
// the scene to decide, and never writes game state.
#include <cstdint>
#include <string>

#include "engine/core/FrameTimes.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/core/Tracked.h"

namespace eng {
class Console;
class Object;
class World;
}  // namespace eng

namespace sr {

class City;
class LevelRunner;
class Zombie;

struct AutoplayOptions {
  int levels = 1;
  // A level that has neither been won nor lost after this long is given up.
  double maxLevelSeconds = 600;
  // Frames without a level, a screen to answer or any other progress before the bot stops.
  // Above the longest wait the game makes between two choices: a street end's walk into the
  // gun shop and its delayed way out take some 16 s.
  uint64_t stallFrames = 60 * 30;
  // A progress line (game time, tweens, timed calls, objects, resident memory) in the log
  // every this many game seconds, and whenever a street or a city is done; 0 for none.
  double progressSeconds = 60;
};

struct AutoplaySummary {
  int levelsPlayed = 0;
  int won = 0;
  int lost = 0;
  int kills = 0;
  int64_t gold = 0;
  double gameSeconds = 0;
  double wallSeconds = 0;
  uint64_t frames = 0;
  uint64_t physicsSteps = 0;
  size_t peakTweens = 0;
  size_t peakZombies = 0;
  // Peaks of the world's live timed calls and scene objects, for the soak run.
  size_t peakTimers = 0;
  size_t peakObjects = 0;
  // Progress through the city map: streets and cities completed in this run, and where the
  // save record stands at the end (city number, street in it, streets in all).
  int streets = 0;
  int cities = 0;
  int currentCity = 0;
  int currentStreet = 0;
  int totalStreetCount = 0;
  std::string hash;
  std::string stopped;  // why the bot stopped before its levels were played, or empty
  // How long the frames took: headless, the interval is the work (nothing waits); in a window,
  // the work also draws.
  eng::FrameTimeSummary frameTimes;

  eng::Json ToJson() const;
};

class AutoPlayer {
 public:
  AutoPlayer(eng::World& world, eng::Console& console, AutoplayOptions options);

  // Decides and sends this frame's inputs; call once before each world frame. Returns false
  // once the bot is done.
  bool Think();
  // Records what the frame did; call once after each world frame.
  void Observe();
  bool Done() const { return done_; }
  AutoplaySummary Summary() const;

 private:
  void Fight(LevelRunner& lr);
  bool AnswerScreens();
  // The rescue and the screens between levels: the grab, the second chance, the choice of
  // survivor, and the end of the street.
  bool Rescue();
  // The survivor's question, the rating question and the survey (AutoPlayerQuestions.cpp).
  bool Questions();
  // The city map between streets: the drive, the next street (game/level/AutoPlayerCity.cpp).
  bool CityMap();
  // The laser offer, the guns and vehicles menus and the live safe house (AutoPlayerArmoury.cpp).
  bool Armoury();
  bool TapObject(const eng::Object* o);
  // The street-end stops: gun shop, safe-house hiring, storage (AutoPlayerInterludes.cpp).
  bool Interludes();
  // True once the same choice (state) has been on screen for a moment.
  bool Settled(uint64_t state);
  void Press(const eng::vec2& p);
  void Release();
  bool Button(const char* event, const char* command);
  Zombie* PickTarget(LevelRunner& lr) const;
  void EndLevel(LevelRunner& lr, bool won);
  void Stop(std::string why);
  void Progress();

  eng::World& world_;
  eng::Console& console_;
  AutoplayOptions opt_;
  AutoplaySummary sum_;
  // The level instance being played.
  const LevelRunner* level_ = nullptr;
  bool levelOver_ = false;
  double levelStart_ = 0;
  int levelKillsBase_ = 0;
  int64_t levelGoldStart_ = 0;
  // The finger on the touch area.
  bool down_ = false;
  eng::vec2 finger_{0};
  uint64_t lastProgressFrame_ = 0;
  uint64_t answerCooldown_ = 0;
  int grabs_ = 0;        // grabs judged so far
  int picks_ = 0;        // survivors chosen; free and rewarded in turn
  int secondChances_ = 0;  // second-chance screens seen; taken and declined in turn
  int answers_ = 0;        // survivors' questions answered; kind and harsh in turn
  double streetEndSince_ = -1;
  int offers_ = 0;         // offers answered; accepted and declined in turn
  int cityVisits_ = 0;     // menus visited from the city screen, in turn
  int menuSteps_ = 0;      // actions taken in the open menu
  int32_t visitedStreet_ = -1;
  uint64_t armouryCooldown_ = 0;
  uint64_t menuOpening_ = 0;  // frame until which a menu pressed open on the city screen may still come
  uint64_t choiceState_ = 0;
  double choiceSince_ = 0;
  double stopSince_ = -1;  // when the street-end stop under way began
  const char* streetEnd_ = nullptr;  // the street-end event seen, kept after the flags clear
  eng::Ref<City> map_;   // the city map last seen
  int cityBase_ = -1;    // currentCity and totalStreetCount when the bot first saw the record
  int streetBase_ = 0;
  bool done_ = false;
  double wallStart_ = 0;
  double nextProgress_ = 0;
  int progressStreets_ = -1, progressCity_ = -1;
};

// Plays headless until done and returns the summary; progress lines go to the log (stderr).
AutoplaySummary RunAutoplayHeadless(eng::World& world, const AutoplayOptions& options);

// A 64-bit FNV-1a hash of the game state that a replay must reproduce, as 16 hex digits.
std::string GameStateHash(eng::World& world);

}  // namespace sr
