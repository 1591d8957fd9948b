/*
 * Turns a run into a list of events stamped with frame counts, and feeds such a list back into a
 * fresh world. captureStart takes down what the run begins from, and prepareDataFolder lays the
 * same files out again before the game boots. Recorder and Player both take World::frameCount() as
 * the time of an event, so an input comes back before the same frame it was recorded before. The
 * two also share the clock from installClock, which follows game time instead of the machine's.
 * Both ends compare GameStateHash, which is how a run that went differently shows up.
 */
#include "app/Replay.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/automation/Console.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiInput.h"
#include "game/core/DataManager.h"
#include "game/core/Util.h"
#include "game/level/AutoPlayer.h"
#include "platform/services/Services.h"

namespace sr::replay {

namespace fs = std::filesystem;
using Event = eng::ReplayEvent;

namespace {

// The files of the data folder that the game reads when it starts.
std::vector<std::string> startFiles() {
  // Only the file name of the save is taken, because captureStart joins it to its own dataDir and
  // prepareDataFolder refuses names that are not plain.
  return {fs::path(DataManager::saveFilePath()).filename().string(), "ads.json", plat::kNotificationsFile};
}

int64_t msSinceEpoch(DateTime t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

}  // namespace

// Has to run before the game boots, while the files still hold what the boot will read.
eng::ReplayFile captureStart(const std::string& dataDir, uint64_t seed, int screenWidth, int screenHeight,
                             const std::string& version) {
  eng::ReplayFile r;
  r.game = version;
  r.seed = seed;
  r.screenWidth = screenWidth;
  r.screenHeight = screenHeight;
  r.clockUtcMs = msSinceEpoch(Util::UtcNow());
  r.clockLocalMs = msSinceEpoch(Util::LocalNow());
  for (const std::string& name : startFiles()) {
    std::error_code ec;
    const fs::path p = fs::path(dataDir) / name;
    // A missing or oversized file is left out without an error. If the size cannot be read,
    // file_size returns the largest value, which skips the file as well.
    if (!fs::is_regular_file(p, ec) || fs::file_size(p, ec) > eng::ReplayFile::kMaxFileBytes) continue;
    std::ifstream in(p, std::ios::binary);
    r.files.push_back({name, std::string(std::istreambuf_iterator<char>(in), {})});
  }
  return r;
}

// The clocks read world.time() on each call: with a start of 1000 ms and a game time of 2.5 s they
// give 3500 ms. They hold world by reference, so removeClock must be called before the world goes
// away.
void installClock(eng::World& world, int64_t utcMs, int64_t localMs) {
  auto at = [&world](int64_t startMs) {
    return [&world, startMs] {
      return DateTime(std::chrono::milliseconds(startMs)) +
             std::chrono::duration_cast<DateTime::duration>(std::chrono::duration<double>(world.time()));
    };
  };
  Util::SetClock(at(utcMs), at(localMs));
}

void removeClock() { Util::ResetClock(); }

// Stops at the first file that fails and leaves those already written in place.
bool prepareDataFolder(const eng::ReplayFile& replay, const std::string& dir, std::string& error) {
  std::error_code ec;
  if (fs::exists(dir, ec) && !fs::is_empty(dir, ec)) {
    error = "the data folder " + dir + " is not empty; a replay starts from its own save (leave out --data-dir)";
    return false;
  }
  fs::create_directories(dir, ec);
  for (const auto& f : replay.files) {
    // The reader only lets plain file names through; a path would leave the folder.
    if (!eng::ReplayFile::plainFileName(f.name)) {
      error = "a data file with a bad name";
      return false;
    }
    // Binary mode keeps the bytes exactly as they were captured.
    std::ofstream out(fs::path(dir) / f.name, std::ios::binary);
    out.write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size()));
    if (!out) {
      error = "cannot write " + (fs::path(dir) / f.name).string();
      return false;
    }
  }
  return true;
}

// --- Recorder ---

bool Recorder::open(const std::string& path, const eng::ReplayFile& start, std::string& error) {
  screenW_ = start.screenWidth;
  screenH_ = start.screenHeight;
  return out_.open(path, start, error);
}

void Recorder::add(Event e) {
  // With 3 frames counted the event gets frame 3, and Player delivers it when its own world's
  // count is 3. Before listen there is no world to ask, and the event keeps its default frame.
  if (world_) e.frame = world_->frameCount();
  out_.add(e);
}

// Wraps the finder and the sink the console has at this moment, so the game must have set them
// first. The wrappers hold this, so the recorder must not move or go away while the console can
// still call them.
void Recorder::listen(eng::World& world, eng::Console& console) {
  world_ = &world;
  auto finder = console.buttonFinder();
  if (finder)
    console.setButtonFinder([this, finder](std::string_view command, eng::ButtonEvent be) {
      const bool ok = finder(command, be);
      // A press that found no button changed nothing; only the ones that did are kept.
      if (ok && command.size() <= eng::ReplayFile::kMaxCommand) {
        Event e;
        e.kind = Event::Kind::Button;
        e.phase = be == eng::ButtonEvent::Down ? Event::Phase::Down
                  : be == eng::ButtonEvent::Up ? Event::Phase::Up
                                               : Event::Phase::Click;
        e.command.assign(command);
        add(std::move(e));
      }
      return ok;
    });
  auto sink = console.pointerSink();
  if (sink)
    console.setPointerSink([this, sink](eng::PointerPhase ph, eng::vec2 p) {
      sink(ph, p);
      // The console's touches are pointer 0, as in its sink.
      pointer(0, ph == eng::PointerPhase::Down ? 0 : ph == eng::PointerPhase::Drag ? 1 : 2, p.x, p.y);
    });
}

void Recorder::pointer(int id, int phase, float x, float y) {
  // An id outside the range is dropped here and leaves no event in the file.
  if (id < eng::ReplayFile::kMinPointer || id > eng::ReplayFile::kMaxPointer) return;
  Event e;
  e.kind = Event::Kind::Pointer;
  e.id = id;
  // Window phases: down, move, up, cancel; a cancel reaches the game as an up.
  e.phase = phase == 0 ? Event::Phase::Down : phase == 1 ? Event::Phase::Move : Event::Phase::Up;
  e.x = x;
  e.y = y;
  add(e);
}

void Recorder::focus(bool focused) {
  Event e;
  e.kind = Event::Kind::Focus;
  e.id = focused ? 1 : 0;
  add(e);
}

void Recorder::pause(bool paused) {
  Event e;
  e.kind = Event::Kind::Pause;
  e.id = paused ? 1 : 0;
  add(e);
}

// Writes only changes, so a long stretch of equal steps costs one event. The size starts from the
// one given to open.
void Recorder::frame(float dt, int screenWidth, int screenHeight) {
  if (screenWidth != screenW_ || screenHeight != screenH_) {
    screenW_ = screenWidth;
    screenH_ = screenHeight;
    Event e;
    e.kind = Event::Kind::Screen;
    e.x = static_cast<float>(screenWidth);
    e.y = static_cast<float>(screenHeight);
    add(e);
  }
  // dt_ starts at -1, so the first call with a real step writes it. The comparison is exact
  // because a tiny difference in the step would already change the run.
  if (dt != dt_) {
    dt_ = dt;
    Event e;
    e.kind = Event::Kind::Dt;
    e.x = dt;
    add(e);
  }
}

// The hash is of the live state, so this must come before the world is told to quit or is cleared.
bool Recorder::finish(eng::World& world) {
  if (!out_.isOpen()) return false;
  return out_.finish(world.frameCount(), GameStateHash(world));
}

// --- Player ---

Player::Player(const eng::ReplayFile& replay, eng::World& world, eng::Console& console)
    : replay_(replay), world_(world), console_(console), screenW_(replay.screenWidth), screenH_(replay.screenHeight) {}

void Player::apply(const Event& e) {
  auto& ui = world_.system<eng::UiInput>();
  switch (e.kind) {
    // The step holds for the following frames until another Dt event replaces it.
    case Event::Kind::Dt: dt_ = e.x; break;
    case Event::Kind::Pointer: {
      const eng::vec2 p(e.x, e.y);
      if (e.phase == Event::Phase::Down) ui.pointerDown(e.id, p);
      else if (e.phase == Event::Phase::Move) ui.pointerMove(e.id, p);
      else ui.pointerUp(e.id, p);
      break;
    }
    case Event::Kind::Button: {
      const auto& finder = console_.buttonFinder();
      const eng::ButtonEvent be = e.phase == Event::Phase::Down ? eng::ButtonEvent::Down
                                  : e.phase == Event::Phase::Up ? eng::ButtonEvent::Up
                                                                : eng::ButtonEvent::Click;
      // A missing button does not stop the replay; the hash at the end tells whether it mattered.
      if (!finder || !finder(e.command, be))
        spdlog::warn("replay: frame {}: no active button carries \"{}\"; the run has gone differently", e.frame,
                     e.command);
      break;
    }
    case Event::Kind::Focus: world_.notifyFocus(e.id != 0); break;
    case Event::Kind::Pause: world_.notifyPause(e.id != 0); break;
    // Only kept here; beforeFrame hands the size to the camera once the frame's events are all
    // applied.
    case Event::Kind::Screen:
      screenW_ = static_cast<int>(e.x);
      screenH_ = static_cast<int>(e.y);
      break;
  }
}

// Relies on the events being in frame order, since the loop stops at the first one that belongs to
// a later frame.
float Player::beforeFrame() {
  const uint64_t frame = world_.frameCount();
  while (next_ < replay_.events.size() && replay_.events[next_].frame <= frame) apply(replay_.events[next_++]);
  eng::Camera::setScreenSize(screenW_, screenH_);
  return dt_;
}

bool Player::done() const { return world_.frameCount() >= replay_.frames; }

// Runs no frame, but these inputs can still change the state, so they must be delivered before the
// hash is taken.
void Player::finish() {
  while (next_ < replay_.events.size()) apply(replay_.events[next_++]);
}

}  // namespace sr::replay
