// The bot's progress lines, for long runs: what the world holds now (live tweens, timed calls,
// scene objects, zombies) and the process's resident memory, every so many game seconds and
// whenever a street or a city is done. scripts/soak.sh reads them.
#include <spdlog/spdlog.h>

#include <cstdio>
#include <unistd.h>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/core/DataManager.h"
#include "game/level/AutoPlayer.h"

namespace sr {

namespace {

// Resident memory in kB, or -1 where the system does not tell.
long ResidentKb() {
#ifdef __linux__
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return -1;
  long pages = 0, resident = 0;
  const int n = std::fscanf(f, "%ld %ld", &pages, &resident);
  std::fclose(f);
  return n == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
#else
  return -1;
#endif
}

}  // namespace

void AutoPlayer::Progress() {
  if (opt_.progressSeconds <= 0) return;
  const SaveData& s = pd::saveData();
  const bool street = progressStreets_ >= 0 && s.totalStreetCount != progressStreets_;
  const bool city = progressCity_ >= 0 && s.currentCity != progressCity_;
  const double now = world_.time();
  if (!street && !city && now < nextProgress_) return;
  // Only at the interval, or on the frame a counter moves: no per-frame work otherwise.
  nextProgress_ = now + opt_.progressSeconds;
  progressStreets_ = s.totalStreetCount;
  progressCity_ = s.currentCity;
  const auto* tw = world_.findSystem<eng::Tweens>();
  spdlog::info(
      "autoplay: progress{} game {:.0f} s, frame {}, levels {}, city {} street {} (streets {}), tweens {}, "
      "timed calls {}, objects {}, rss {} kB",
      city ? " (city done)" : street ? " (street done)" : "", now, world_.frameCount(), sum_.levelsPlayed,
      s.currentCity, s.currentStreet, s.totalStreetCount, tw ? tw->count() : 0, world_.timers().count(),
      world_.objectCount(), ResidentKb());
}

}  // namespace sr
