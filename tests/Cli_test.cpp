// The executable end to end: options, exit codes, the data folder and the automation console
// driven through real pipes.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using ::testing::HasSubstr;

// SR_BINARY_DIR is a string literal joined to the path at compile time, so the tests run the
// executable of the build they belong to.
const char* const kBinary = SR_BINARY_DIR "/street-rescue";

// The game as a child process with its three standard streams on pipes.
class Child {
 public:
  // Forks and wires each pipe to a standard stream. The child closes all six original descriptors
  // after dup2; if it kept its copy of in[1], closing the parent's end would not give it an end of
  // input.
  Child(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
    int in[2], out[2], err[2];
    if (pipe(in) || pipe(out) || pipe(err)) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      dup2(err[1], 2);
      for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
      std::vector<std::string> envs;
      // The strings are all in place before pointers into them are taken below; growing envs
      // afterwards could move them and leave envp dangling.
      for (auto& [k, v] : env) envs.push_back(k + "=" + v);
      std::vector<char*> argv{const_cast<char*>(kBinary)}, envp;
      for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      for (auto& e : envs) envp.push_back(e.data());
      envp.push_back(nullptr);
      // The child gets exactly the given environment and inherits nothing from the test process,
      // so DISPLAY, for instance, is absent unless a test adds it.
      execve(kBinary, argv.data(), envp.data());
      // Reached only when execve fails. _exit skips the exit handlers and stdio buffers copied
      // from the parent, and wait() then returns 127.
      _exit(127);
    }
    // The parent must drop the child's ends: while it held out[1] or err[1] open, read would not
    // report the end of the stream and pump() would run to its deadline.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    in_ = in[1];
    out_ = out[0];
    err_ = err[0];
  }
  ~Child() {
    closeInput();
    // A child already reaped by wait() must not be signalled, since its pid may belong to another
    // process by now. Otherwise the waitpid after the kill keeps a zombie process from being left
    // behind.
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(out_);
    close(err_);
  }

  void send(const std::string& line) {
    const std::string s = line + "\n";
    // A failed ASSERT returns from send() only; the calling test carries on.
    ASSERT_EQ(write(in_, s.data(), s.size()), static_cast<ssize_t>(s.size()));
  }
  void closeInput() {
    if (in_ >= 0) close(in_);
    // The -1 makes a second call harmless: wait() closes the input and the destructor does so
    // again.
    in_ = -1;
  }
  // The next stdout line, or nothing if none comes within the timeout.
  std::optional<std::string> readLine(std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    // The deadline is fixed once, so output that trickles in without a newline can't extend the
    // timeout.
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (true) {
      if (auto nl = out.find('\n'); nl != std::string::npos) {
        std::string line = out.substr(0, nl);
        // Returned lines leave the buffer, so out holds just what has not been read yet. An
        // incomplete line stays there for a later call.
        out.erase(0, nl + 1);
        return line;
      }
      if (!pump(end)) return std::nullopt;
    }
  }
  // Waits for stderr to contain text.
  bool waitForLog(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    // Nothing is removed from err, so text that arrived during earlier calls is found at once.
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (err.find(text) == std::string::npos)
      if (!pump(end)) return false;
    return true;
  }
  void signal(int sig) { kill(pid_, sig); }
  // Reads everything and returns the exit code (-1 on timeout, 128 + n if killed by signal n).
  int wait(std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    // End of input is what lets an automation session finish by itself.
    closeInput();
    const auto end = std::chrono::steady_clock::now() + timeout;
    // Output is drained before waiting for the exit, because a child blocked on a full pipe would
    // not get to exit. Both loops share one deadline, so running out of time here leads straight
    // to -1.
    while (pump(end)) {
    }
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        // A child killed by SIGTERM (15) gives 128 + 15 = 143, which can't be mistaken for a
        // normal exit with 0, 1 or 2.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      usleep(2000);
    }
    return -1;
  }

  std::string out, err;

 private:
  // Moves available output into out/err; false once both streams are closed or time is up.
  bool pump(std::chrono::steady_clock::time_point end) {
    // The cast drops fractions, so less than a millisecond left counts as time up.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0 || (outDone_ && errDone_)) return false;
    // poll ignores negative descriptors. Without the -1, a stream that is already closed would
    // report POLLHUP each time and turn the wait for the other one into a busy loop.
    pollfd fds[2] = {{outDone_ ? -1 : out_, POLLIN, 0}, {errDone_ ? -1 : err_, POLLIN, 0}};
    if (poll(fds, 2, static_cast<int>(left.count())) <= 0) return false;
    char buf[65536];
    for (int i = 0; i < 2; ++i) {
      // A closed pipe may report POLLHUP without POLLIN; the read below then returns 0 and marks
      // that stream as done.
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n <= 0)
        (i == 0 ? outDone_ : errDone_) = true;
      else
        (i == 0 ? out : err).append(buf, static_cast<size_t>(n));
    }
    return true;
  }

  pid_t pid_ = -1;
  int in_ = -1, out_ = -1, err_ = -1;
  bool outDone_ = false, errDone_ = false, exited_ = false;
};

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run in parallel out of each other's folders.
    dir = fs::temp_directory_path() /
          ("sr-cli-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    // HOME points into the test folder, so runs without --data-dir don't write to the real home.
    env = {{"HOME", (dir / "home").string()}, {"PATH", "/usr/bin:/bin"}};
  }
  void TearDown() override { fs::remove_all(dir); }

  struct Run {
    int code;
    std::string out, err;
  };
  Run run(const std::vector<std::string>& args) {
    // Nothing is sent, and wait() closes the input at once, so the executable sees an empty stdin.
    Child c(args, env);
    const int code = c.wait();
    return {code, c.out, c.err};
  }
  // The data folder is only named here, not created, which lets tests check whether the executable
  // made it.
  std::vector<std::string> withData(std::vector<std::string> args) {
    args.push_back("--data-dir");
    args.push_back((dir / "data").string());
    return args;
  }

  fs::path dir;
  std::map<std::string, std::string> env;
};

TEST_F(CliTest, HelpAndVersion) {
  Run help = run({"--help"});
  EXPECT_EQ(help.code, 0);
  for (const char* opt : {"--version", "--headless", "--seed", "--data-dir", "--screen", "--automation", "--frames"})
    EXPECT_THAT(help.out, HasSubstr(opt));
  Run version = run({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "street-rescue 0.1.0\n");
}

TEST_F(CliTest, UsageErrorsExitTwoWithAMessage) {
  // 18446744073709551616 is 2^64, one more than an unsigned 64-bit seed can hold. The later cases
  // combine options that are valid by themselves but not in that company, such as --frames without
  // --headless.
  const std::vector<std::vector<std::string>> cases = {
      {"--screen", "0x100"},      {"--screen", "100"},      {"--screen", "axb"},
      {"--screen", "1080x"},      {"--screen", "x2340"},    {"--screen", "-5x10"},
      {"--screen", "20000x100"},  {"--screen", "10x10x10"}, {"--seed", "abc"},
      {"--seed", "-1"},           {"--seed", "18446744073709551616"},
      {"--automation"},           {"--frames", "5"},        {"--headless", "--frames", "-1"},
      {"--headless", "--automation", "--frames", "3"},      {"--bogus"},
  };
  for (const auto& args : cases) {
    Run r = run(withData(args));
    EXPECT_EQ(r.code, 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_FALSE(r.err.empty()) << args[0];
    EXPECT_EQ(r.out, "") << args[0];
  }
  EXPECT_FALSE(fs::exists(dir / "data")) << "nothing is created on a usage error";
}

TEST_F(CliTest, HeadlessRunsTheFramesAskedForWithLogsOnStderr) {
  Run r = run(withData({"--headless", "--frames", "30", "--seed", "7", "--screen", "720x1280"}));
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "");
  // A fresh install runs the first level's hint at a fifth of the speed from the first frame
  // on: 1/60 s, then 29 frames of 0.2/60 s.
  EXPECT_THAT(r.err, HasSubstr("ran 30 frames, game time 0.113 s"));
  EXPECT_THAT(r.err, HasSubstr("seed 7, screen 720x1280"));
  EXPECT_TRUE(fs::is_directory(dir / "data"));
}

TEST_F(CliTest, DataFolderDefaultsAndFailures) {
  // XDG_DATA_HOME first, else ~/.local/share; a relative XDG_DATA_HOME does not count.
  env["XDG_DATA_HOME"] = (dir / "xdg").string();
  EXPECT_EQ(run({"--headless", "--frames", "1"}).code, 0);
  EXPECT_TRUE(fs::is_directory(dir / "xdg" / "street-rescue"));

  // The relative value is skipped and the folder lands under HOME, which the child has to create
  // along with its parents.
  env["XDG_DATA_HOME"] = "relative/xdg";
  EXPECT_EQ(run({"--headless", "--frames", "1"}).code, 0);
  EXPECT_TRUE(fs::is_directory(dir / "home" / ".local" / "share" / "street-rescue"));

  std::ofstream(dir / "plain-file") << "x";
  // A folder can't be made below a regular file, nor can the file itself serve as one (next run).
  // Both exit with 1, unlike the 2 of a usage error.
  Run r = run({"--headless", "--frames", "1", "--data-dir", (dir / "plain-file" / "sub").string()});
  EXPECT_EQ(r.code, 1);
  EXPECT_THAT(r.err, HasSubstr("data folder"));
  r = run({"--headless", "--frames", "1", "--data-dir", (dir / "plain-file").string()});
  EXPECT_EQ(r.code, 1);
}

TEST_F(CliTest, WithoutAWindowItFallsBackToHeadlessAndStopsOnSignals) {
  for (int sig : {SIGTERM, SIGINT}) {
    Child c(withData({}), env);
    // Waiting for this line makes sure the program is up before the signal is sent.
    ASSERT_TRUE(c.waitForLog("running headless instead")) << c.err;
    c.signal(sig);
    // Zero shows that the signal was handled; dying from it would give 143 or 130.
    EXPECT_EQ(c.wait(), 0) << c.err;
    EXPECT_THAT(c.err, HasSubstr("stopped by signal"));
  }
}

TEST_F(CliTest, AutomationSessionOverPipes) {
  Child c(withData({"--headless", "--automation", "--seed", "1"}), env);
  // Each reply must arrive before the next command is sent: replies are flushed per line.
  auto ask = [&](const std::string& line) {
    c.send(line);
    auto reply = c.readLine();
    EXPECT_TRUE(reply) << "no reply to " << line << "\nstderr:\n" << c.err;
    // Without a reply the result is a null Json, so the comparisons on it fail instead of reading
    // an empty optional.
    return reply ? Json::parse(*reply) : Json();
  };

  Json r = ask(R"({"cmd":"step","frames":60})");
  EXPECT_EQ(r["ok"], true);
  EXPECT_EQ(r["frame"], 60);
  // The first level's hint slows the game to a fifth after the first frame.
  auto gameTime = [](int frames) { return (1.0 + (frames - 1) * 0.2) / 60.0; };
  // For 60 frames this is (1 + 59 x 0.2) / 60 = 0.2133 s.
  EXPECT_NEAR(r["time"].get<double>(), gameTime(60), 1e-5);

  // Seconds are counted in unscaled frames: 0.5 s at 60 a second adds 30 to the 60 already run,
  // although game time advances by just 0.1 s.
  r = ask(R"({"cmd":"step","seconds":0.5})");
  EXPECT_EQ(r["frame"], 90);

  r = ask(R"({"cmd":"get","path":"camera.fieldOfView"})");
  EXPECT_EQ(r, (Json{{"ok", true}, {"value", 60.0}}));
  r = ask(R"({"cmd":"set","path":"camera.fieldOfView","value":45})");
  EXPECT_EQ(r["value"], 45.0);
  // The refused value must leave the 45 in place; the snapshot below confirms it.
  r = ask(R"({"cmd":"set","path":"camera.fieldOfView","value":"wide"})");
  EXPECT_EQ(r["ok"], false);
  EXPECT_THAT(r["error"].get<std::string>(), HasSubstr("expected a number"));

  r = ask(R"({"cmd":"snapshot","id":3})");
  EXPECT_EQ(r["ok"], true);
  EXPECT_EQ(r["id"], 3);
  EXPECT_EQ(r["frame"], 90);
  EXPECT_NEAR(r["time"].get<double>(), gameTime(90), 1e-5);
  // gameTime(90) is 18.8 / 60 = 0.3133 s, and divided by 0.02 that is 15.67, so 15 whole steps
  // have run.
  EXPECT_EQ(r["physicsSteps"], static_cast<int>(gameTime(90) / 0.02));
  EXPECT_NEAR(r["timeScale"].get<double>(), 0.2, 1e-6);
  for (const char* key : {"fixedDeltaTime", "timedCalls", "tweens"}) EXPECT_TRUE(r.contains(key)) << key;
  EXPECT_EQ(r["sections"]["camera"]["fieldOfView"], 45.0);
  EXPECT_EQ(r["sections"]["camera"]["name"], "Main Camera");

  // Bad input is answered with ok false and the session goes on, as the replies that follow show.
  EXPECT_EQ(ask("this is not json")["ok"], false);
  EXPECT_EQ(ask(R"({"cmd":"teleport"})")["ok"], false);
  EXPECT_EQ(ask(R"({"cmd":"get","path":"nowhere.x"})")["ok"], false);
  EXPECT_THAT(ask(R"({"cmd":"screenshot","file":"s.png"})")["error"].get<std::string>(),
              HasSubstr("not rendering"));

  EXPECT_EQ(ask(R"({"cmd":"quit"})"), (Json{{"ok", true}}));
  EXPECT_EQ(c.wait(), 0) << c.err;
  EXPECT_EQ(c.out, "") << "nothing after the quit reply";
  EXPECT_THAT(c.err, HasSubstr("automation console ready"));
}

TEST_F(CliTest, AutomationEndsCleanlyAtEndOfInputAndKeepsStdoutForReplies) {
  Child c(withData({"--headless", "--automation"}), env);
  c.send(R"({"cmd":"step","frames":2})");
  // An empty line gets no reply, which is why four lines sent yield three replies.
  c.send("");
  c.send("\x01\x02garbage\xff");
  c.send(R"({"cmd":"snapshot"})");
  EXPECT_EQ(c.wait(), 0) << c.err;
  std::vector<Json> replies;
  size_t start = 0;
  for (size_t nl; (nl = c.out.find('\n', start)) != std::string::npos; start = nl + 1)
    replies.push_back(Json::parse(c.out.substr(start, nl - start)));  // every line is JSON
  // start ends just past the last newline, so equality means no unfinished line trails the
  // replies.
  EXPECT_EQ(start, c.out.size());
  ASSERT_EQ(replies.size(), 3u);
  EXPECT_EQ(replies[0]["frame"], 2);
  EXPECT_EQ(replies[1]["ok"], false);
  // Still frame 2: neither the empty line nor the garbage advanced the game.
  EXPECT_EQ(replies[2]["frame"], 2);
}

}  // namespace

TEST_F(CliTest, SaveToolsRoundTripThroughTheExecutable) {
  const std::string gd = (dir / "new.gd").string(), txt = (dir / "rec.txt").string(),
                    out = (dir / "out.gd").string();
  ASSERT_EQ(run({"save", "default", gd}).code, 0);
  Run dump = run({"save", "dump", gd});
  ASSERT_EQ(dump.code, 0) << dump.err;
  EXPECT_THAT(dump.out, HasSubstr("gunStatus=[1,0,0,0,0,0,0,0,0,0,0,0,0]\n"));
  {
    std::string edited = dump.out;
    // 9000000000 doesn't fit in 32 bits, so a narrower gold field would not survive the round
    // trip. If "gold=0" were missing, replace would throw and fail the test.
    edited.replace(edited.find("gold=0"), 6, "gold=9000000000");
    // The temporary stream is flushed and closed at the end of the statement, before the
    // executable reads the file.
    std::ofstream(txt) << edited;
  }
  ASSERT_EQ(run({"save", "write", txt, out}).code, 0);
  EXPECT_THAT(run({"save", "dump", out}).out, HasSubstr("gold=9000000000\n"));
  // Errors: one line on stderr, status 1.
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"save", "dump", (dir / "missing.gd").string()},
        std::vector<std::string>{"save", "dump", txt}, std::vector<std::string>{"save", "frobnicate"}}) {
    Run r = run(bad);
    EXPECT_EQ(r.code, 1) << bad[1];
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST_F(CliTest, ScreenshotWithoutAWindowIsAnError) {
  // No DISPLAY in the child's environment: nothing can be drawn, so nothing may pass as done.
  Run r = run(withData({"--screenshot", (dir / "shot.png").string(), "--frames", "5"}));
  EXPECT_EQ(r.code, 1);
  EXPECT_THAT(r.err, HasSubstr("--screenshot needs a window"));
  EXPECT_FALSE(fs::exists(dir / "shot.png"));
}

TEST_F(CliTest, WindowedScreenshotRunWritesAPngAndExits) {
#ifndef SR_HAVE_SDL
  GTEST_SKIP() << "built without the windowed front end";
#endif
  const char* display = std::getenv("DISPLAY");
  if (!display) GTEST_SKIP() << "no display (test.sh runs the suite under xvfb-run)";
  // The child's environment is built from scratch, so access to the display has to be handed over
  // explicitly.
  env["DISPLAY"] = display;
  if (const char* xa = std::getenv("XAUTHORITY")) env["XAUTHORITY"] = xa;
  env["SDL_AUDIODRIVER"] = "dummy";
  // Sanitizer builds: the child keeps the suppressions for the system libraries it loads.
  for (const char* v : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
    if (const char* x = std::getenv(v)) env[v] = x;
  const fs::path png = dir / "shot.png";
  Run r = run(withData({"--screenshot", png.string(), "--frames", "5", "--seed", "1"}));
  ASSERT_EQ(r.code, 0) << r.err;
  std::ifstream f(png, std::ios::binary);
  // Zero-filled, so a missing or truncated file fails the comparison below. A PNG starts with one
  // non-ASCII byte followed by the letters PNG, hence the offset of 1.
  char magic[8] = {};
  f.read(magic, 8);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  // --screenshot needs --frames, and is for the window only.
  EXPECT_EQ(run(withData({"--screenshot", png.string()})).code, 2);
  EXPECT_EQ(run(withData({"--headless", "--screenshot", png.string(), "--frames", "2"})).code, 2);
}
