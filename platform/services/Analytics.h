#pragma once
// Analytics (level progression and named design events) and app events (named events with
// string parameters). On the desktop both go to one event log: a JSON-lines file in the data
// folder and an in-memory recorder that tests and tools read.
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Clock.h"

namespace plat {

enum class Progression { Start, Complete, Fail };
const char* progressionName(Progression p);

using EventParams = std::map<std::string, std::string>;

struct Event {
  TimePoint time{};
  std::string kind;  // "progression", "design", "app_event", "app_activated", "analytics_init"
  std::string name;
  std::optional<double> value;
  EventParams params;  // progression events carry their status here
};

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void initialize() = 0;
  virtual bool initialized() const = 0;
  virtual void progression(Progression status, const std::string& name) = 0;
  virtual void design(const std::string& name, std::optional<float> value) = 0;
};

class AppEventsService {
 public:
  virtual ~AppEventsService() = default;
  virtual bool initialized() const = 0;
  // Runs done once the service is up.
  virtual void initialize(std::function<void()> done) = 0;
  virtual void activateApp() = 0;
  virtual void logEvent(const std::string& name, const EventParams& params) = 0;
};

// Where both services write. The file is appended to, one JSON object per line:
// {"time":"…Z","kind":"design","name":"Reward:pickJob","value":null,"params":{}}
class EventLog {
 public:
  // An empty path keeps the events in memory only.
  explicit EventLog(std::string path = {});
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  void add(Event e);
  const std::vector<Event>& events() const { return events_; }
  // Events of one kind (and name, when given), in order.
  std::vector<Event> find(const std::string& kind, const std::string& name = {}) const;
  void clearMemory() { events_.clear(); }
  const std::string& path() const { return path_; }

  // The clock stamping each event; the system clock by default.
  std::function<TimePoint()> clock;

  static std::string toJsonLine(const Event& e);

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  bool warned_ = false;
  std::vector<Event> events_;
};

// Both services over one log.
class LoggedAnalytics : public AnalyticsService {
 public:
  explicit LoggedAnalytics(EventLog& log) : log_(log) {}
  void initialize() override;
  bool initialized() const override { return initialized_; }
  void progression(Progression status, const std::string& name) override;
  void design(const std::string& name, std::optional<float> value) override;

 private:
  EventLog& log_;
  bool initialized_ = false;
};

class LoggedAppEvents : public AppEventsService {
 public:
  explicit LoggedAppEvents(EventLog& log) : log_(log) {}
  bool initialized() const override { return initialized_; }
  void initialize(std::function<void()> done) override;
  void activateApp() override;
  void logEvent(const std::string& name, const EventParams& params) override;

 private:
  EventLog& log_;
  bool initialized_ = false;
};

}  // namespace plat
