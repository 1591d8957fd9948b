/*
 * Reads and writes the window's placement as JSON in the data folder. Loading gives a whole,
 * range-checked placement or nothing, so callers can keep their defaults; saving goes through a
 * temporary file. An empty folder name makes both do nothing.
 */
#include "platform/sdl/WindowSettings.h"

#include <spdlog/spdlog.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace sr::platform {

namespace {
// The bound is inclusive: a side of 16384 is accepted and 16385 is refused.
constexpr int kMaxSide = 16384;
std::string PathIn(const std::string& dir) { return dir + "/" + kWindowSettingsFile; }
}  // namespace

std::optional<WindowPlacement> loadWindowPlacement(const std::string& dataDir) {
  if (dataDir.empty()) return std::nullopt;
  const std::string path = PathIn(dataDir);
  std::ifstream in(path);
  if (!in) return std::nullopt;
  try {
    const nlohmann::json j = nlohmann::json::parse(in);
    WindowPlacement p;
    // at() and get() throw on a missing key or a wrong type, which the handler below turns into no
    // result.
    p.width = j.at("width").get<int>();
    p.height = j.at("height").get<int>();
    p.fullscreen = j.at("fullscreen").get<bool>();
    // A position needs both halves; with x alone it stays unset.
    if (j.contains("x") && j.contains("y")) {
      p.x = j.at("x").get<int>();
      p.y = j.at("y").get<int>();
      p.hasPosition = true;
    }
    if (p.width < 1 || p.height < 1 || p.width > kMaxSide || p.height > kMaxSide)
      throw std::runtime_error("size out of range");
    return p;
  } catch (const std::exception& e) {
    spdlog::warn("window settings {} ignored: {}", path, e.what());
    return std::nullopt;
  }
}

bool saveWindowPlacement(const std::string& dataDir, const WindowPlacement& p) {
  if (dataDir.empty()) return false;
  nlohmann::json j{{"width", p.width}, {"height", p.height}, {"fullscreen", p.fullscreen}};
  if (p.hasPosition) {
    j["x"] = p.x;
    j["y"] = p.y;
  }
  // Written beside and renamed over, so a crash never leaves half a file.
  const std::string path = PathIn(dataDir);
  const std::string tmp = path + ".tmp";
  {
    // The enclosing block closes the stream before the rename.
    std::ofstream out(tmp, std::ios::trunc);
    if (!(out << j.dump(2) << '\n')) {
      spdlog::warn("window settings: cannot write {}", tmp);
      return false;
    }
  }
  // With an error code the rename reports failure through the return value instead of throwing.
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) spdlog::warn("window settings: cannot write {}: {}", path, ec.message());
  return !ec;
}

}  // namespace sr::platform
