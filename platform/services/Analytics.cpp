/*
 * Turns analytics and app-event calls into Event records and hands each to a shared EventLog,
 * which stamps the time, appends a JSON line to its file and keeps the record in memory. The two
 * logging services hold only a reference to the log and a flag, so the log must outlive them. They
 * leave the time empty because the log overwrites it.
 */
#include "platform/services/Analytics.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace plat {

const char* progressionName(Progression p) {
  switch (p) {
    case Progression::Start: return "start";
    case Progression::Complete: return "complete";
    case Progression::Fail: return "fail";
  }
  return "start";
}

EventLog::EventLog(std::string path) : path_(std::move(path)) {
  events_.reserve(256);
  if (!path_.empty()) {
    // Append mode keeps the lines of earlier runs. A failed open leaves file_ null, which add()
    // and the destructor both test.
    file_ = std::fopen(path_.c_str(), "a");
    if (!file_) spdlog::warn("event log: cannot open {} for appending; events stay in memory", path_);
  }
}

EventLog::~EventLog() {
  if (file_) std::fclose(file_);
}

std::string EventLog::toJsonLine(const Event& e) {
  // Keys in a fixed order so the log reads well by eye.
  nlohmann::ordered_json j;
  j["time"] = isoUtc(e.time);
  j["kind"] = e.kind;
  j["name"] = e.name;
  // An absent value is written as an explicit null, so 0.0 stays distinct from no value.
  j["value"] = e.value ? nlohmann::ordered_json(*e.value) : nlohmann::ordered_json(nullptr);
  j["params"] = nlohmann::ordered_json::object();
  for (const auto& [k, v] : e.params) j["params"][k] = v;
  return j.dump();
}

void EventLog::add(Event e) {
  e.time = clock ? clock() : std::chrono::system_clock::now();
  if (file_) {
    const std::string line = toJsonLine(e) + "\n";
    // One write per event and a flush, so a crash loses at most the event being written.
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
      // Only the first failure is reported, while later events still try to write.
      if (!warned_) spdlog::warn("event log: writing {} failed", path_);
      warned_ = true;
    }
  }
  // Recorded even when the write failed, and moved only after the line has been built from it.
  events_.push_back(std::move(e));
}

// Returns copies, so the result stays valid after clearMemory(). An empty name matches every name
// of that kind.
std::vector<Event> EventLog::find(const std::string& kind, const std::string& name) const {
  std::vector<Event> out;
  for (const Event& e : events_)
    if (e.kind == kind && (name.empty() || e.name == name)) out.push_back(e);
  return out;
}

void LoggedAnalytics::initialize() {
  // A repeated call must not log a second analytics_init.
  if (initialized_) return;
  initialized_ = true;
  log_.add(Event{{}, "analytics_init", "", std::nullopt, {}});
}

void LoggedAnalytics::progression(Progression status, const std::string& name) {
  log_.add(Event{{}, "progression", name, std::nullopt, {{"status", progressionName(status)}}});
}

void LoggedAnalytics::design(const std::string& name, std::optional<float> value) {
  std::optional<double> v;
  if (value) v = static_cast<double>(*value);
  log_.add(Event{{}, "design", name, v, {}});
}

void LoggedAppEvents::initialize(std::function<void()> done) {
  initialized_ = true;
  // Runs before this call returns, with the flag already set, so done sees initialized() as true.
  if (done) done();
}

void LoggedAppEvents::activateApp() { log_.add(Event{{}, "app_activated", "", std::nullopt, {}}); }

void LoggedAppEvents::logEvent(const std::string& name, const EventParams& params) {
  log_.add(Event{{}, "app_event", name, std::nullopt, params});
}

}  // namespace plat
