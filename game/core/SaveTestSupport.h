#pragma once
// Shared by the save tests: temporary folders, running the .NET reference tool ("oracle")
// as child processes, random records.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "game/core/SaveData.h"

extern char** environ;

namespace sr::testing {

inline std::string readText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

inline void writeText(const std::string& path, std::string_view text) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The save fixtures kept with the tests: the default and a rich record as the .NET serializer
// wrote them (.gd), and their canonical dumps (.txt).
inline std::string fixturePath(const std::string& name) {
  return std::string(SR_SOURCE_DIR) + "/game/core/testdata/" + name;
}

// A fresh folder, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/sr-save-test-XXXXXX";
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

struct ProcResult {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string out, err;
};

// Runs the commands, at most `parallel` at a time; stdout and stderr are captured.
inline std::vector<ProcResult> runAll(const std::vector<std::vector<std::string>>& commands, size_t parallel = 8) {
  TempDir dir;
  std::vector<ProcResult> results(commands.size());
  std::map<pid_t, size_t> running;
  size_t next = 0;
  auto spawn = [&](size_t i) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    const std::string out = dir.file(std::to_string(i) + ".out"), err = dir.file(std::to_string(i) + ".err");
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (const auto& a : commands[i]) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) {
      results[i].err = "cannot start " + commands[i][0];
      return;
    }
    running[pid] = i;
  };
  while (next < commands.size() || !running.empty()) {
    while (next < commands.size() && running.size() < parallel) spawn(next++);
    if (running.empty()) continue;
    int ws = 0;
    pid_t pid = waitpid(-1, &ws, 0);
    auto it = running.find(pid);
    if (it == running.end()) continue;
    size_t i = it->second;
    running.erase(it);
    results[i].status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
    results[i].out = readText(dir.file(std::to_string(i) + ".out"));
    results[i].err = readText(dir.file(std::to_string(i) + ".err"));
  }
  return results;
}

// The .NET reference tool: SR_NRBF_ORACLE if set, else the checkout beside this one.
inline std::string oraclePath() {
  const char* env = std::getenv("SR_NRBF_ORACLE");
  if (env && *env) return env;
  return std::string(SR_SOURCE_DIR) + "/../shared/nrbf-oracle/oracle";
}

// Whether the reference tool runs here; `why` says what is missing when it does not.
inline bool oracleAvailable(std::string* why) {
  static int state = -1;
  static std::string reason;
  if (state < 0) {
    if (access(oraclePath().c_str(), X_OK) != 0) {
      state = 0;
      reason = "needs the .NET serializer, but its reference tool is not at " + oraclePath() +
               " (set SR_NRBF_ORACLE to its path)";
    } else {
      TempDir dir;
      auto r = runAll({{oraclePath(), "default", dir.file("probe.gd")}}, 1)[0];
      state = r.status == 0;
      if (!state) reason = "needs the .NET serializer, but its reference tool does not run (exit " + std::to_string(r.status) + "): " + r.err;
    }
  }
  if (why) *why = reason;
  return state == 1;
}

inline bool onCi() {
  const char* ci = std::getenv("CI");
  return ci && std::string(ci) == "true";
}

// In CI a missing oracle (or mono) fails the test; elsewhere the test is skipped.
#define SR_REQUIRE_ORACLE()                                                     \
  do {                                                                          \
    std::string why_;                                                           \
    if (!::sr::testing::oracleAvailable(&why_)) {                               \
      if (::sr::testing::onCi()) FAIL() << why_ << " (required when CI=true)";  \
      GTEST_SKIP() << why_;                                                     \
    }                                                                           \
  } while (0)

// Random text: ASCII, the characters the dump escapes, accented letters, CJK, emoji.
inline std::string randomText(std::mt19937_64& rng, size_t maxLen) {
  static const char32_t specials[] = {U'"', U'\\', U'\n', U'\r', U'\t', 0x01, 0x1F, 0x7F, 0x00, U' ', U'/',
                                      U'é', U'ß', U'Ω', U'ж', U'中', U'語', 0x2028, 0xFEFF, 0xFFFD, 0x1F600, 0x10FFFF};
  std::uniform_int_distribution<size_t> len(0, maxLen);
  std::string s;
  size_t n = len(rng);
  for (size_t i = 0; i < n; ++i) {
    uint32_t cp;
    switch (rng() % 4) {
      case 0:
        cp = specials[rng() % std::size(specials)];
        break;
      case 1:
        cp = 0xA0 + static_cast<uint32_t>(rng() % 0xD700);  // BMP below the surrogates
        break;
      default:
        cp = 0x20 + static_cast<uint32_t>(rng() % 0x5F);
        break;
    }
    if (cp < 0x80) {
      s.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      s.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      s.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      s.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      s.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return s;
}

inline float randomFloat(std::mt19937_64& rng) {
  static const float specials[] = {0.0f, -0.0f, 1.0f, -0.1f, 0.35f, 1e-45f, 3.4028235e38f, 1e-5f, 123456792.0f,
                                   16777216.0f, 1e7f, 0.5f};
  if (rng() % 4 == 0) return specials[rng() % std::size(specials)];
  uint32_t bits = static_cast<uint32_t>(rng());
  float f;
  std::memcpy(&f, &bits, 4);
  return f;  // NaNs and infinities included
}

// A record with every field random; `scale` sets how long lists and strings get.
inline SaveData randomSave(std::mt19937_64& rng, size_t scale) {
  SaveData d;
  std::uniform_int_distribution<size_t> len(0, scale);
  d.visit([&](const char*, auto& field) {
    using T = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<T, int64_t>) {
      static const int64_t edge[] = {INT64_MIN, INT64_MAX, 0, -1, 5000000000};
      field = rng() % 3 == 0 ? edge[rng() % std::size(edge)] : static_cast<int64_t>(rng());
    } else if constexpr (std::is_same_v<T, int32_t>) {
      static const int32_t edge[] = {INT32_MIN, INT32_MAX, 0, -1, 1};
      field = rng() % 3 == 0 ? edge[rng() % std::size(edge)] : static_cast<int32_t>(rng());
    } else if constexpr (std::is_same_v<T, bool>) {
      field = rng() % 2;
    } else if constexpr (std::is_same_v<T, float>) {
      field = randomFloat(rng);
    } else if constexpr (std::is_same_v<T, std::string>) {
      field = randomText(rng, scale);
    } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
      field.resize(len(rng));
      for (auto& s : field) s = randomText(rng, 12);
    } else {
      field.resize(len(rng));
      for (auto& v : field) v = static_cast<int32_t>(rng());
    }
  });
  return d;
}

}  // namespace sr::testing
