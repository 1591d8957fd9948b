/*
 * Drives a world without a window, either freely up to a frame limit or one console command at a
 * time.
 */
#include "engine/automation/Headless.h"

#include <istream>
#include <ostream>
#include <string>

#include "engine/automation/Console.h"
#include "engine/core/World.h"

namespace eng {

uint64_t runHeadless(World& world, uint64_t maxFrames, const std::function<bool()>& stop) {
  uint64_t n = 0;
  while (n < maxFrames && !(stop && stop())) {
    world.frame(kHeadlessFrame);
    ++n;
  }
  return n;
}

void serveConsole(Console& console, std::istream& in, std::ostream& out) {
  std::string line;
  // The quit test comes before getline, so input after a quit command stays unread.
  while (!console.quitRequested() && std::getline(in, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    out << console.handleLine(line) << '\n';
    out.flush();
    if (!out) return;
  }
}

}  // namespace eng
