#pragma once
// Local notifications. The desktop layer keeps the scheduled notifications and their channels
// in a JSON file in the data folder, so a reminder survives the game being closed, and
// delivers any that are due through a sink (a log line by default; the window layer may show
// them).
#include <functional>
#include <string>
#include <vector>

#include "platform/services/Clock.h"

namespace plat {

enum class Importance { Default, High };

struct NotificationChannel {
  std::string id, name, description;
  Importance importance = Importance::Default;
  bool operator==(const NotificationChannel&) const = default;
};

struct Notification {
  std::string title, text;
  TimePoint fireTime{};  // local wall-clock time stored as if UTC
  std::string largeIcon;
  std::string channel;
  bool operator==(const Notification&) const = default;
};

class LocalNotificationService {
 public:
  virtual ~LocalNotificationService() = default;
  virtual void cancelAll() = 0;
  virtual void registerChannel(const NotificationChannel& channel) = 0;
  virtual void schedule(const Notification& n) = 0;
  virtual std::vector<Notification> pending() const = 0;
  virtual std::vector<NotificationChannel> channels() const = 0;
  // Delivers (and removes) every pending notification due at localNow.
  virtual void deliverDue(TimePoint localNow) = 0;
};

class FileNotifications : public LocalNotificationService {
 public:
  using Sink = std::function<void(const Notification&)>;
  // An empty path keeps everything in memory. An existing file is read; a malformed one is
  // ignored (with a warning) and replaced at the next change.
  explicit FileNotifications(std::string path = {});

  void cancelAll() override;
  void registerChannel(const NotificationChannel& channel) override;
  void schedule(const Notification& n) override;
  std::vector<Notification> pending() const override { return pending_; }
  std::vector<NotificationChannel> channels() const override { return channels_; }
  void deliverDue(TimePoint localNow) override;

  void setSink(Sink s) { sink_ = std::move(s); }
  const std::string& path() const { return path_; }

 private:
  void load();
  void store() const;

  std::string path_;
  std::vector<Notification> pending_;
  std::vector<NotificationChannel> channels_;
  Sink sink_;
};

}  // namespace plat
