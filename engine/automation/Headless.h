#pragma once
// The headless front end: the game loop with no window, no GL and no audio, in frames of
// exactly 1/60 s run as fast as the CPU allows, optionally driven line by line by the console.
#include <cstdint>
#include <functional>
#include <iosfwd>

namespace eng {

class Console;
class World;

inline constexpr float kHeadlessFrame = 1.0f / 60.0f;
inline constexpr uint64_t kNoFrameLimit = UINT64_MAX;

// Runs frames until maxFrames have run or stop() returns true (checked before each frame).
// Returns the number of frames run.
uint64_t runHeadless(World& world, uint64_t maxFrames, const std::function<bool()>& stop);

// Reads command lines from in and writes one reply line per command to out, flushed, until a
// quit command, the end of input or a failed write. Blank lines are skipped. Frames advance
// only by step commands.
void serveConsole(Console& console, std::istream& in, std::ostream& out);

}  // namespace eng
