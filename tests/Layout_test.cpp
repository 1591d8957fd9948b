// The direction of the dependencies: engine knows no game code, game knows no scene content
// (the scene and the boot are assembled in content/ and app/). Tests may reach across.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool IsTestFile(const fs::path& p) {
  const std::string name = p.filename().string();
  return name.find("_test.cpp") != std::string::npos || name.find("TestSupport") != std::string::npos;
}

// "file:line: include" for each include of `banned` (a path prefix) in folder's sources.
std::vector<std::string> IncludesOf(const char* folder, const std::vector<std::string>& banned) {
  std::vector<std::string> out;
  const fs::path root = fs::path(SR_SOURCE_DIR) / folder;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const fs::path& p = e.path();
    if (!e.is_regular_file() || IsTestFile(p)) continue;
    if (p.extension() != ".h" && p.extension() != ".cpp") continue;
    std::ifstream in(p);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      if (line.rfind("#include \"", 0) != 0) continue;
      for (const std::string& b : banned)
        if (line.compare(10, b.size(), b) == 0)
          out.push_back(fs::relative(p, SR_SOURCE_DIR).string() + ":" + std::to_string(n) + ": " + line);
    }
  }
  return out;
}

TEST(Layout, GameNeverIncludesContentOrTheApp) {
  EXPECT_EQ(IncludesOf("game", {"content/", "app/"}), std::vector<std::string>{});
}

TEST(Layout, EngineNeverIncludesGameCode) {
  EXPECT_EQ(IncludesOf("engine", {"game/", "content/", "app/"}), std::vector<std::string>{});
}

}  // namespace
