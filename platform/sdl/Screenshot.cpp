/*
 * Turns a bottom-up RGBA framebuffer copy into a PNG file and builds time-stamped names for such
 * files.
 */
#include "platform/sdl/Screenshot.h"

#include <stb_image_write.h>

#include <ctime>

namespace sr::platform {

bool writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& src) {
  // The loops below index the buffer unchecked, so a short one is refused here; surplus bytes at
  // the end are ignored.
  if (w <= 0 || h <= 0 || src.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return false;
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  for (int y = 0; y < h; ++y) {
    // With h = 3, output row 0 reads source row 2.
    const uint8_t* row = &src[static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4];
    uint8_t* out = &rgb[static_cast<size_t>(y) * static_cast<size_t>(w) * 3];
    for (int x = 0; x < w; ++x) {
      out[3 * x] = row[4 * x];
      out[3 * x + 1] = row[4 * x + 1];
      out[3 * x + 2] = row[4 * x + 2];
    }
  }
  return stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3) != 0;
}

std::string screenshotPath(const std::string& dir, int counter) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[64];
  std::strftime(buf, sizeof buf, "screenshot-%Y%m%d-%H%M%S", &local);
  std::string p = dir.empty() ? std::string(".") : dir;
  if (p.back() != '/') p += '/';
  // The counter keeps names apart when two shots fall within the same second.
  return p + buf + "-" + std::to_string(counter) + ".png";
}

}  // namespace sr::platform
