/*
 * Keeps channels and pending reminders in memory and mirrors both to one JSON file. The
 * constructor loads the file once; after that each change to the lists rewrites it whole through
 * store(), and it is not read again. Delivery takes the due reminders off the list, stores the
 * rest, then calls the sink.
 */
#include "platform/services/Notifications.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace plat {

using nlohmann::json;

FileNotifications::FileNotifications(std::string path) : path_(std::move(path)) { load(); }

void FileNotifications::load() {
  if (path_.empty()) return;
  std::ifstream in(path_);
  if (!in) return;
  // The false argument turns parse exceptions off: malformed text gives a discarded value, which
  // then fails the is_object() test.
  const json j = json::parse(in, nullptr, false);
  // A missing or non-string field becomes an empty string, so it does not throw.
  auto str = [](const json& o, const char* k) {
    auto it = o.find(k);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  if (!j.is_object()) {
    spdlog::warn("notifications: {} is not readable; starting with none pending", path_);
    return;
  }
  if (auto it = j.find("channels"); it != j.end() && it->is_array())
    for (const json& c : *it)
      if (c.is_object())
        channels_.push_back({str(c, "id"), str(c, "name"), str(c, "description"),
                             str(c, "importance") == "high" ? Importance::High : Importance::Default});
  if (auto it = j.find("pending"); it != j.end() && it->is_array())
    for (const json& p : *it) {
      if (!p.is_object()) continue;
      Notification n{str(p, "title"), str(p, "text"), {}, str(p, "largeIcon"), str(p, "channel")};
      // An entry without a readable time is dropped, since it could not be judged due; the others
      // still load.
      if (!parseIso(str(p, "fireTime"), n.fireTime)) continue;
      pending_.push_back(std::move(n));
    }
}

void FileNotifications::store() const {
  if (path_.empty()) return;
  json j;
  j["channels"] = json::array();
  for (const auto& c : channels_)
    j["channels"].push_back({{"id", c.id},
                             {"name", c.name},
                             {"description", c.description},
                             {"importance", c.importance == Importance::High ? "high" : "default"}});
  // isoLocal keeps whole seconds only, so a fireTime of 10:15:30.250 is 10:15:30 after a reload.
  j["pending"] = json::array();
  for (const auto& n : pending_)
    j["pending"].push_back({{"title", n.title},
                            {"text", n.text},
                            {"fireTime", isoLocal(n.fireTime)},
                            {"largeIcon", n.largeIcon},
                            {"channel", n.channel}});
  // Write beside and rename, so a crash never leaves half a file.
  const std::string tmp = path_ + ".tmp";
  {
    // The enclosing block closes the stream, and so flushes it, before the rename.
    std::ofstream out(tmp, std::ios::trunc);
    out << j.dump(2) << "\n";
    if (!out) {
      spdlog::warn("notifications: cannot write {}", tmp);
      // Returning here skips the rename and leaves the previous file in place.
      return;
    }
  }
  if (std::rename(tmp.c_str(), path_.c_str()) != 0) spdlog::warn("notifications: cannot replace {}", path_);
}

void FileNotifications::cancelAll() {
  pending_.clear();
  store();
}

void FileNotifications::registerChannel(const NotificationChannel& channel) {
  // A known id is overwritten where it stands, so registering it again adds no duplicate.
  for (auto& c : channels_)
    if (c.id == channel.id) {
      c = channel;
      store();
      return;
    }
  channels_.push_back(channel);
  store();
}

void FileNotifications::schedule(const Notification& n) {
  pending_.push_back(n);
  store();
}

void FileNotifications::deliverDue(TimePoint localNow) {
  std::vector<Notification> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    // The bound is inclusive: a reminder set for exactly localNow is delivered.
    if (it->fireTime <= localNow) {
      due.push_back(*it);
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  if (due.empty()) return;
  // Stored before the sink runs, so a crash during delivery does not bring the same reminders
  // back. The sink works from the local copy and may itself schedule more.
  store();
  for (const auto& n : due) {
    if (sink_)
      sink_(n);
    else
      spdlog::info("notification [{}] {}: {}", n.channel, n.title, n.text);
  }
}

}  // namespace plat
