#pragma once
// The process's service layers, reached by the game through plat::services(). The app (or a
// test) installs them before the game boots; the window layer may replace haptics and audio.
#include <memory>
#include <string>

#include "platform/services/AdMediation.h"
#include "platform/services/Analytics.h"
#include "platform/services/Audio.h"
#include "platform/services/Haptics.h"
#include "platform/services/Notifications.h"
#include "platform/services/Publisher.h"
#include "platform/services/Review.h"

namespace plat {

// Frame pacing the game asks for; the front end honours it.
struct AppSettings {
  int targetFrameRate = -1;  // -1: as fast as the platform likes
  int vSyncCount = 1;
};

struct Services {
  std::unique_ptr<EventLog> eventLog;
  std::unique_ptr<AnalyticsService> analytics;
  std::unique_ptr<AppEventsService> appEvents;
  std::unique_ptr<AdMediationService> ads;
  AdSettings adSettings;
  std::unique_ptr<LocalNotificationService> notifications;
  std::unique_ptr<Haptics> haptics;
  std::unique_ptr<AudioOut> audio;
  std::unique_ptr<PublisherServices> publisher;
  std::unique_ptr<ReviewService> review;
  AppSettings app;
};

Services& services();

// File names in the data folder.
inline constexpr const char* kEventLogFile = "events.jsonl";
inline constexpr const char* kNotificationsFile = "notifications.json";

// Installs the desktop layers over dataDir (an empty dir keeps everything in memory): the event
// log, the local mediation with the settings from dataDir/ads.json or the environment, the file
// notifications, the logged review flow, no haptics and recorded audio. Replaces whatever was installed.
void installDesktopServices(const std::string& dataDir);

}  // namespace plat
