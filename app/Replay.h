#pragma once
// --record and --replay: a run written down with everything it started from and every input,
// and played back to the same end state on any machine (see engine/automation/ReplayFile.h).
// While either runs, the game's clock reads the recorded start plus game time, so time-gated
// offers come out the same.
#include <cstdint>
#include <string>

#include "engine/automation/ReplayFile.h"

namespace eng {
class Console;
class World;
}  // namespace eng

namespace sr::replay {

// What a run in dataDir starts from: seed, screen, the clock now and the data files it reads.
eng::ReplayFile captureStart(const std::string& dataDir, uint64_t seed, int screenWidth, int screenHeight,
                             const std::string& version);
// The game's clock from the recorded start on, advancing with world's game time.
void installClock(eng::World& world, int64_t utcMs, int64_t localMs);
void removeClock();
// Writes the recorded data files into dir, which must be empty or missing. False with error.
bool prepareDataFolder(const eng::ReplayFile& replay, const std::string& dir, std::string& error);

// Writes every input of the run as it comes, with the frame it comes before.
class Recorder {
 public:
  bool open(const std::string& path, const eng::ReplayFile& start, std::string& error);
  // Listens in on the console's buttons and touches (the bot's, or a script's).
  void listen(eng::World& world, eng::Console& console);
  // A touch from the window, already delivered to the game.
  void pointer(int id, int phase, float x, float y);
  void focus(bool focused);
  void pause(bool paused);
  // Before each world frame: the step it takes and the virtual screen it sees.
  void frame(float dt, int screenWidth, int screenHeight);
  // The end line: frame count and state hash. False if the file could not be written.
  bool finish(eng::World& world);

 private:
  void add(eng::ReplayEvent e);

  eng::World* world_ = nullptr;
  eng::ReplayWriter out_;
  float dt_ = -1;
  int screenW_ = 0, screenH_ = 0;
};

// Feeds a recording back frame by frame.
class Player {
 public:
  Player(const eng::ReplayFile& replay, eng::World& world, eng::Console& console);
  // Before each world frame: delivers its inputs and returns the step to take.
  float beforeFrame();
  bool done() const;
  // After the last frame: the inputs that came after it.
  void finish();
  int screenWidth() const { return screenW_; }
  int screenHeight() const { return screenH_; }

 private:
  void apply(const eng::ReplayEvent& e);

  const eng::ReplayFile& replay_;
  eng::World& world_;
  eng::Console& console_;
  size_t next_ = 0;
  float dt_ = 1.0f / 60.0f;
  int screenW_, screenH_;
};

}  // namespace sr::replay
