#pragma once
// PNG screenshots of what was drawn.
#include <cstdint>
#include <string>
#include <vector>

namespace sr::platform {

// Writes RGBA rows given bottom-up (as GL reads them) as a top-down RGB PNG.
bool writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgbaBottomUp);
// "<dir>/screenshot-YYYYMMDD-HHMMSS-N.png" for the current local time.
std::string screenshotPath(const std::string& dir, int counter);

}  // namespace sr::platform
