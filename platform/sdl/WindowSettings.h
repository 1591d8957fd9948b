#pragma once
// Where the window was and how big, kept between runs in a small JSON file in the data folder.
// A missing file means the defaults; a damaged one is ignored with a log line.
#include <optional>
#include <string>

namespace sr::platform {

struct WindowPlacement {
  int width = 540;
  int height = 1170;
  bool hasPosition = false;
  int x = 0, y = 0;
  bool fullscreen = false;
  bool operator==(const WindowPlacement&) const = default;
};

inline constexpr const char* kWindowSettingsFile = "window.json";

std::optional<WindowPlacement> loadWindowPlacement(const std::string& dataDir);
bool saveWindowPlacement(const std::string& dataDir, const WindowPlacement& p);

}  // namespace sr::platform
