/*
 * Holds the process-wide Services object and fills it with the desktop implementations.
 * Installation can be repeated: the objects that point at the old event log go first, then the log
 * is replaced and they are rebuilt on the new one. Bad ad settings are logged but do not stop it.
 */
#include "platform/services/Services.h"

#include <spdlog/spdlog.h>

namespace plat {

Services& services() {
  // Built on the first call. At exit its members are destroyed in reverse order of declaration, so
  // eventLog, declared first, outlasts the services using it.
  static Services s;
  return s;
}

void installDesktopServices(const std::string& dataDir) {
  Services& s = services();
  // Dependants first: the services hold a reference to the log.
  s.analytics.reset();
  s.appEvents.reset();
  s.publisher.reset();
  s.review.reset();
  s.eventLog = std::make_unique<EventLog>(dataDir.empty() ? std::string() : dataDir + "/" + kEventLogFile);
  s.analytics = std::make_unique<LoggedAnalytics>(*s.eventLog);
  s.appEvents = std::make_unique<LoggedAppEvents>(*s.eventLog);
  s.ads = std::make_unique<LocalMediation>();
  s.adSettings = AdSettings::load(dataDir);
  if (const auto problems = s.adSettings.problems(); !problems.empty()) {
    std::string all;
    for (const std::string& p : problems) all += (all.empty() ? "" : "; ") + p;
    spdlog::info("ad settings (dataDir/ads.json or SR_ADS_*): {}", all);
  }
  s.notifications = std::make_unique<FileNotifications>(
      dataDir.empty() ? std::string() : dataDir + "/" + kNotificationsFile);
  s.publisher = std::make_unique<LoggedPublisher>(s.eventLog.get());
  s.review = std::make_unique<LoggedReview>(s.eventLog.get());
  s.haptics = std::make_unique<NoHaptics>();
  s.audio = std::make_unique<RecordingAudio>();
  // Frame pacing returns to its defaults, so a reinstall carries nothing over.
  s.app = AppSettings{};
}

}  // namespace plat
