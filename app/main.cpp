// street-rescue: the game executable. Parses the command line, prepares the data folder,
// boots the game into a world and runs it headless (optionally driven by the automation
// console) or in a window.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ext/stdio_filebuf.h>
#include <filesystem>
#include <iostream>
#include <optional>
#include <pwd.h>
#include <random>
#include <spdlog/cfg/env.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <string>
#include <unistd.h>

#include "app/Replay.h"
#include "engine/automation/Console.h"
#include "engine/automation/Headless.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "content/Game.h"
#include "game/level/AutoPlayer.h"
#ifdef SR_HAVE_SDL
#include "platform/sdl/GameServices.h"
#include "platform/sdl/Window.h"
#endif
#include "game/core/DataManager.h"
#include "game/core/SaveTool.h"
#include "game/core/Core.h"
#include "game/core/gv.h"
#include "game/services/SettingsPopup.h"
#ifdef SR_HAVE_SDL
#include "platform/sdl/Audio.h"
#endif

namespace {

namespace fs = std::filesystem;

// A signal handler may only write a flag of this type. The headless loops poll it between frames,
// so a stop still goes through the normal ending.
volatile std::sig_atomic_t gStop = 0;

void onStopSignal(int) { gStop = 1; }

// A data folder of its own for a replay, removed at the end.
struct TempFolder {
  // Stays empty until make succeeds, which tells the destructor whether there is a folder to
  // remove.
  std::string path;
  bool make() {
    std::string t = (fs::temp_directory_path() / "street-rescue-replay-XXXXXX").string();
    // mkdtemp replaces the X's inside the buffer it is given, so t holds the real name only after
    // the call.
    if (!mkdtemp(t.data())) return false;
    path = t;
    return true;
  }
  ~TempFolder() {
    // With an error code remove_all reports a failure here instead of throwing out of a
    // destructor.
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

void installStopHandlers() {
  struct sigaction sa {};
  sa.sa_handler = onStopSignal;
  sigemptyset(&sa.sa_mask);
  // No SA_RESTART, so a console blocked reading stdin wakes up; a second signal kills.
  sa.sa_flags = SA_RESETHAND;
  // The reset to the default action is per signal: after one SIGINT another SIGINT kills, but a
  // first SIGTERM still only sets the flag.
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

// Call once per process, as spdlog throws when a logger name is registered twice.
void setupLogging() {
  // stdout belongs to the console's replies; every log line goes to stderr.
  auto logger = spdlog::stderr_color_mt("street-rescue");
  spdlog::set_default_logger(logger);
  spdlog::set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
  spdlog::cfg::load_env_levels();  // SPDLOG_LEVEL=debug etc.
}

fs::path defaultDataDir() {
  // Relative values of XDG_DATA_HOME are to be ignored.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return fs::path(x) / "street-rescue";
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    // Without HOME, as under some service managers, the user database gives the home folder. If
    // that fails too, the path starts from the current folder.
    if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
  }
  return fs::path(home ? home : ".") / ".local" / "share" / "street-rescue";
}

// "1080x2340" splits at index 4 into 1080 and 2340. A second x, as in "10x20x30", stays in the
// right half and fails the digit check. On failure w may already have been overwritten, so callers
// must look at the result first.
bool parseScreen(const std::string& s, int& w, int& h) {
  constexpr int kMaxSide = 16384;
  const size_t x = s.find_first_of("xX");
  if (x == std::string::npos || x == 0 || x + 1 >= s.size()) return false;
  auto side = [](const std::string& t, int& out) {
    // Allowing digits only rules out signs and spaces, and five of them make at most 99999, so
    // stoi cannot overflow or throw.
    if (t.empty() || t.size() > 5 || t.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoi(t);
    return out >= 1 && out <= kMaxSide;
  };
  return side(s.substr(0, x), w) && side(s.substr(x + 1), h);
}

// The automation console on stdin/stdout. Replies go to the original stdout, which is then
// pointed at stderr so that nothing else printed can break the protocol.
int serveAutomation(eng::World& world) {
  // The copy has to be made before dup2 points descriptor 1 at stderr, or the way to the original
  // stdout would be lost. Stdout stays redirected after the return.
  const int replyFd = dup(STDOUT_FILENO);
  if (replyFd < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
    spdlog::critical("cannot set up the console output: {}", std::strerror(errno));
    return 1;
  }
  // A client that closes its end would otherwise kill the process on the next reply, and the
  // shutdown after this function would not run.
  std::signal(SIGPIPE, SIG_IGN);
  // The buffer owns replyFd and closes it when it goes out of scope.
  __gnu_cxx::stdio_filebuf<char> buf(replyFd, std::ios::out);
  std::ostream replies(&buf);
  eng::Console& console = world.system<eng::Console>();
  spdlog::info("automation console ready");
  eng::serveConsole(console, std::cin, replies);
  if (gStop) spdlog::info("stopped by signal");
  return 0;
}

// Returns the exit code: 2 for bad usage or a replay that cannot be loaded or laid out, 1 for a
// failure to start, a recording that could not be written or a full replay that ended in another
// state. The order inside matters: data folder, seed and clock must all be in place before
// bootGame, and the recording or replay must end before the world is cleared.
int runGame(int argc, char** argv) {
  CLI::App app{"Street Rescue: rescue survivors from a zombie-filled street.", "street-rescue"};
  app.set_version_flag("--version", "street-rescue " SR_VERSION, "Print the version and exit");

  // The library's unsigned parse would wrap "-1" around and clamp past 2^64.
  const CLI::Validator kWholeNumber(
      [](std::string& s) {
        // from_chars takes no minus sign for an unsigned type and reports values past the range.
        // It stops at the first character that is not a digit, so "12a" is caught by comparing the
        // end pointer.
        uint64_t v = 0;
        const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        // CLI11 takes an empty string as a pass and any other text as the error message.
        return r.ec == std::errc() && r.ptr == s.data() + s.size()
                   ? std::string()
                   : "expected a whole number from 0 to 18446744073709551615, got '" + s + "'";
      },
      "UINT");

  sr::LaunchOptions opts;
  // Optional, so that an explicit seed of 0 differs from no seed at all.
  std::optional<uint64_t> seed;
  std::string dataDir;
  std::string screen = "1080x2340";
  std::optional<uint64_t> frames;
  bool autoplay = false;
  int autoplayLevels = 1;

  auto* headless = app.add_flag("--headless", opts.headless, "Run without a window, GL or audio");
  app.add_option("--seed", seed, "Seed of the random source, for replays")->check(kWholeNumber);
  app.add_option("--data-dir", dataDir,
                 "Persistent data folder (default $XDG_DATA_HOME/street-rescue, else "
                 "~/.local/share/street-rescue)");
  app.add_option("--screen", screen, "Virtual screen size in pixels, WxH")
      ->check(CLI::Validator(
          [](std::string& s) {
            // These sides are thrown away; the option stays a string and is parsed again once the
            // command line is accepted.
            int w = 0, h = 0;
            return parseScreen(s, w, h) ? std::string()
                                        : "expected WxH with sides from 1 to 16384, got '" + s + "'";
          },
          "WxH"))
      ->capture_default_str();
  auto* automation = app.add_flag("--automation", opts.automation,
               "Read JSON-line commands on stdin, reply on stdout (see docs/automation.md)")
      ->needs(headless);
  auto* autoplayFlag = app.add_flag("--autoplay", autoplay,
                                    "Let the bot play, through touches and buttons only; prints a JSON summary")
                          ->excludes(automation);
  app.add_option("--levels", autoplayLevels, "With --autoplay: how many levels the bot plays")
      ->check(CLI::Range(1, 100000))
      ->needs(autoplayFlag);
  bool fullscreen = false;
  std::string screenshot;
  app.add_flag("--fullscreen", fullscreen, "Start the window fullscreen (F11 toggles)");
  auto* shot = app.add_option("--screenshot", screenshot,
                              "Windowed: draw --frames N frames, write this PNG, then exit");
  app.add_option("--frames", frames,
                 "Run this many frames, then exit (headless, or windowed with --screenshot)")
      ->check(kWholeNumber)
      ->excludes(automation);
  shot->excludes(headless);
  std::string recordFile, replayFile;
  auto* record = app.add_option("--record", recordFile,
                                "Write the run (its start and every input) to FILE, for a bug report")
                     ->excludes(automation);
  // What a replay fixes itself, such as the seed and the number of frames, cannot be given next to
  // it, nor can another source of input.
  app.add_option("--replay", replayFile,
                 "Play a --record file back, headless or in a window, from its own save (exit 2 if "
                 "the file is damaged)")
      ->excludes(record)
      ->excludes(automation)
      ->excludes(autoplayFlag)
      ->excludes(shot)
      ->excludes("--seed")
      ->excludes("--frames");

  try {
    app.parse(argc, argv);
    // An either-or condition does not fit the needs() calls above, so it is checked by hand.
    // Throwing inside the try gives it the same message format and exit code as other usage
    // errors.
    if (frames && !opts.headless && screenshot.empty())
      throw CLI::ValidationError("--frames", "needs --headless or --screenshot");
    if (!screenshot.empty() && !frames)
      throw CLI::ValidationError("--screenshot", "needs --frames N");
  } catch (const CLI::ParseError& e) {
    // Usage errors exit 2; --help and --version exit 0.
    return app.exit(e) == 0 ? 0 : 2;
  }
  // The result can be ignored: the validator has passed any given value, and the default is valid.
  parseScreen(screen, opts.screenWidth, opts.screenHeight);

  // A replay brings its own start: seed, screen and save, into a fresh data folder.
  eng::ReplayFile replay;
  // Declared before the world, so it is destroyed after it and the folder outlasts everything that
  // may still use it.
  TempFolder replayFolder;
  if (!replayFile.empty()) {
    std::string err;
    if (!eng::ReplayFile::load(replayFile, replay, err)) {
      spdlog::critical("replay {}: {}", replayFile, err);
      return 2;
    }
    // Another version is only worth a warning, since the end hash decides whether the run still
    // matches.
    if (replay.game != SR_VERSION)
      spdlog::warn("replay {}: recorded by street-rescue {}, this is {}; it may go differently", replayFile,
                   replay.game, SR_VERSION);
    // A folder given with --data-dir is used instead and stays afterwards; only the temporary one
    // is removed.
    if (dataDir.empty()) {
      if (!replayFolder.make()) {
        spdlog::critical("replay: cannot make a data folder: {}", std::strerror(errno));
        return 1;
      }
      dataDir = replayFolder.path;
    }
    if (!sr::replay::prepareDataFolder(replay, dataDir, err)) {
      spdlog::critical("replay: {}", err);
      return 2;
    }
    // Setting seed here also keeps the random seed below from being drawn.
    seed = replay.seed;
    opts.screenWidth = replay.screenWidth;
    opts.screenHeight = replay.screenHeight;
  }

  fs::path dir = dataDir.empty() ? defaultDataDir() : fs::path(dataDir);
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir, ec)) {
    spdlog::critical("cannot use the data folder '{}': {}", dir.string(),
                     ec ? ec.message() : "not a directory");
    return 1;
  }
  // An absolute path keeps its meaning even if the working folder changes later. For example,
  // "a/../b" under /tmp becomes "/tmp/b".
  opts.dataDir = fs::absolute(dir, ec).lexically_normal().string();
  sr::DataManager::setDataFolder(opts.dataDir);

  if (seed) {
    opts.seed = *seed;
  } else {
    // Each call gives 32 bits, so two are joined into a 64-bit seed.
    std::random_device rd;
    opts.seed = (static_cast<uint64_t>(rd()) << 32) | rd();
  }
  // Reseeding comes before the boot, so random draws made while booting repeat as well. The seed
  // is logged, so a run without --seed can be started again with the same one.
  eng::random().reseed(opts.seed);
  spdlog::info("street-rescue {}: seed {}, screen {}x{}, data {}", SR_VERSION, opts.seed,
               opts.screenWidth, opts.screenHeight, opts.dataDir);

  installStopHandlers();
  if (!opts.headless) {
#ifdef SR_HAVE_SDL
    // Any one of the three being set counts, even SDL_VIDEODRIVER alone, which lets SDL's own
    // offscreen drivers through.
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") ||
                         std::getenv("SDL_VIDEODRIVER");
    if (!display) {
      spdlog::warn("no display; running headless instead");
      opts.headless = true;
    }
#else
    spdlog::warn("the windowed front end is not built in; running headless instead");
    opts.headless = true;
#endif
    // The fallback gets past the option check that keeps --screenshot and --headless apart, so the
    // pair is tested again here.
    if (opts.headless && !screenshot.empty()) {
      spdlog::critical("--screenshot needs a window, and none can be opened here");
      return 1;
    }
  }

  eng::World world;
  eng::Console& console = world.system<eng::Console>();
  // Looks the camera up on each use, so it can be registered before the boot has made one.
  console.addComponent("camera", [&world]() -> eng::Component* { return eng::Camera::main(world); });
  sr::replay::Recorder recorder;
  if (!recordFile.empty()) {
    // Taken before bootGame, which may already change the save.
    const eng::ReplayFile start =
        sr::replay::captureStart(opts.dataDir, opts.seed, opts.screenWidth, opts.screenHeight, SR_VERSION);
    std::string err;
    if (!recorder.open(recordFile, start, err)) {
      spdlog::critical("record: {}", err);
      return 1;
    }
    // A recording runs on this clock too. With the machine's clock, its time-gated content could
    // differ from what the replay sees.
    sr::replay::installClock(world, start.clockUtcMs, start.clockLocalMs);
    spdlog::info("recording the run to {}", recordFile);
  } else if (!replayFile.empty()) {
    sr::replay::installClock(world, replay.clockUtcMs, replay.clockLocalMs);
  }
  if (!sr::bootGame(world, opts)) {
    spdlog::critical("the game failed to start");
    return 1;
  }
  if (!recordFile.empty()) {
    // Only after the boot does the console have the game's finder and sink to wrap.
    recorder.listen(world, console);
    // Writes the starting step before any frame; later calls add an event only if the step or the
    // screen differs.
    recorder.frame(1.0f / 60.0f, opts.screenWidth, opts.screenHeight);
  }
  // Ends the recording (or the replay) with the state the run reached.
  auto finishRun = [&](std::optional<sr::replay::Player>& player) -> int {
    int code = 0;
    if (!recordFile.empty()) {
      if (recorder.finish(world)) spdlog::info("recorded the run to {}", recordFile);
      else {
        spdlog::error("record: could not write {}", recordFile);
        code = 1;
      }
    }
    if (player) {
      // A replay cut short by a signal or a closed window is not complete. It prints match as
      // false but does not set a failing exit code.
      const bool complete = player->done();
      // The recorder took its hash after these last inputs, so they have to be in before the hash
      // below.
      player->finish();
      const std::string hash = sr::GameStateHash(world);
      const bool match = complete && hash == replay.hash;
      std::cout << eng::Json{{"replay", replayFile}, {"frames", world.frameCount()}, {"of", replay.frames},
                             {"hash", hash}, {"recordedHash", replay.hash}, {"match", match}}
                       .dump()
                << std::endl;
      if (!complete) spdlog::warn("replay: stopped at frame {} of {}", world.frameCount(), replay.frames);
      else if (!match)
        spdlog::error("replay: the run ended in state {}, the recorded one in {}: it went differently", hash,
                      replay.hash);
      else spdlog::info("replay: {} frames, the same end state as the recorded run", replay.frames);
      if (complete && !match) code = 1;
    }
    // The clock functions refer to world, so they are removed before the callers clear it.
    sr::replay::removeClock();
    return code;
  };
  std::optional<sr::replay::Player> player;
  // The player keeps a reference to replay, which therefore must stay unchanged until the run is
  // over.
  if (!replayFile.empty()) player.emplace(replay, world, console);

  int rc = 0;
  sr::AutoplayOptions autoplayOptions;
  autoplayOptions.levels = autoplayLevels;
#ifdef SR_HAVE_SDL
  if (!opts.headless) {
    // With --autoplay the bot plays in the window, for people to watch; the window closes
    // once it has played its levels, and its summary adds how long the frames took.
    std::optional<sr::AutoPlayer> bot;
    // The bot acts through the console, so its presses reach a recording through the wrappers set
    // by listen.
    if (autoplay) bot.emplace(world, console, autoplayOptions);
    sr::platform::WindowOptions wo;
    wo.fullscreen = fullscreen;
    wo.dataDir = opts.dataDir;
    wo.screenshotFile = screenshot;
    // The cap of 1073741824 keeps a huge 64-bit count from turning negative in the int.
    wo.screenshotFrames = frames ? static_cast<int>(std::min<uint64_t>(*frames, 1u << 30)) : 0;
    wo.rememberPlacement = true;
    wo.onStart = [](sr::platform::Frontend& f) {
      sr::platform::attachWindowServices(f);
      // The music follows the saved sound setting from the first frame on.
      if (!sr::pd::saveData().audioEnabled) f.audio.setMusicPlaying(false);
    };
    // M is the settings popup's sound toggle: one setting, kept in the save record. A recording
    // or a replay keeps the window's own mute, so the key cannot change the game being replayed.
    if (!player && recordFile.empty())
      wo.onToggleMute = [] {
        // Both pointers are checked at the key press, since the popup may not exist at that
        // moment.
        if (sr::gv::core && sr::gv::core->settingsPopup) sr::gv::core->settingsPopup->ToggleAudio();
      };
    if (bot) wo.finished = [&bot] { return bot->Done(); };
    if (player) {
      // The recording plays, not the person at the window; its view keeps the recorded shape.
      wo.deliverPointers = false;
      // Empty hooks keep the real window's focus and pause from mixing with the recorded ones,
      // which Player sends to the world itself.
      wo.onFocus = [](bool) {};
      wo.onPause = [](bool) {};
      // The measured step is ignored: the recorded one is returned, and the call also delivers the
      // inputs of that frame.
      wo.frameDt = [&player](float) { return player->beforeFrame(); };
      wo.finished = [&player] { return player->done(); };
      // Equal limits pin the aspect ratio: 1080x2340 gives about 0.46 whatever the window's shape.
      wo.layout.minAspect = wo.layout.maxAspect =
          static_cast<float>(replay.screenWidth) / static_cast<float>(replay.screenHeight);
    } else if (!recordFile.empty()) {
      // Only notes the touch, which the window has already delivered; the focus and pause hooks
      // below must pass theirs on as well.
      wo.onPointer = [&recorder](int id, int phase, float x, float y) { recorder.pointer(id, phase, x, y); };
      wo.onFocus = [&](bool f) {
        recorder.focus(f);
        world.notifyFocus(f);
      };
      wo.onPause = [&](bool p) {
        recorder.pause(p);
        world.notifyPause(p);
      };
    }
    // The bot looks at the result of the last frame before it decides. Its presses and the step
    // written after them carry the same frame count, so a replay applies them all before the same
    // frame.
    wo.onFrame = [&](eng::World&, float dt) {
      if (bot) {
        bot->Observe();  // what the last frame did
        bot->Think();
      }
      if (!recordFile.empty()) {
        // The recording needs the virtual screen the game sees, which need not equal the window's
        // size in pixels.
        const eng::vec2 screen = eng::Camera::screenSize();
        recorder.frame(dt, static_cast<int>(screen.x), static_cast<int>(screen.y));
      }
    };
    sr::platform::FrameStats stats;
    wo.stats = &stats;
    rc = sr::platform::runWindowed(world, wo);
    if (bot) {
      sr::AutoplaySummary summary = bot->Summary();
      summary.frameTimes = stats.times;
      std::cout << summary.ToJson().dump() << std::endl;
    }
    // finishRun always runs, but its code counts only if the window itself ended without an error.
    if (const int end = finishRun(player); rc == 0) rc = end;
    // Comes after the hash is taken, as reactions to quitting could change the state.
    world.notifyQuit();
    world.clear();
    return rc;
  }
#endif
  if (player) {
    while (!player->done() && !gStop) world.frame(player->beforeFrame());
  } else if (autoplay) {
    // The summary goes to stdout alone, since log lines are on stderr, so a script can parse it.
    const sr::AutoplaySummary summary = sr::RunAutoplayHeadless(world, autoplayOptions);
    std::cout << summary.ToJson().dump() << std::endl;
  } else if (opts.automation) {
    rc = serveAutomation(world);
  } else {
    // Without --frames the run has no limit and ends when the stop flag is set; n is the number of
    // frames that really ran.
    const uint64_t n = eng::runHeadless(world, frames ? *frames : eng::kNoFrameLimit,
                                        [] { return gStop != 0; });
    spdlog::info("ran {} frames, game time {:.3f} s{}", n, world.time(), gStop ? " (stopped by signal)" : "");
  }
  // The same ending as in the window: finish, then quit, then clear.
  if (const int end = finishRun(player); rc == 0) rc = end;
  world.notifyQuit();
  world.clear();
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  // Comes first so that the save tool and the game both log to stderr from their first line.
  setupLogging();
  // Tool subcommands are dispatched here, before the game's own options.
  if (argc > 1 && std::string_view(argv[1]) == "save")
    return sr::saveToolMain(std::vector<std::string>(argv + 2, argv + argc));
  return runGame(argc, argv);
}
