#pragma once
// The app store's in-app review flow: ask for a flow (it completes later with the flow's
// information or an error), then launch it. The desktop layer has no store: it notes each
// step in the event log (kind "review") and thanks the player through a sink.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {

class EventLog;

enum class ReviewError { None, NoStore, RequestFailed, Cancelled };
const char* reviewErrorName(ReviewError e);

struct ReviewInfo {
  std::string token;
};

class ReviewManager {
 public:
  virtual ~ReviewManager() = default;
  using Done = std::function<void(ReviewError, const ReviewInfo&)>;
  // Completes through done, now or at a later poll().
  virtual void requestReviewFlow(Done done) = 0;
  // The flow runs on its own; nothing is reported back.
  virtual void launchReviewFlow(const ReviewInfo& info) = 0;
};

class ReviewService {
 public:
  virtual ~ReviewService() = default;
  virtual std::unique_ptr<ReviewManager> createManager() = 0;
  // Completes the requests still waiting; called once per frame by the game's host.
  virtual void poll() {}
};

// The desktop store: a request completes at the next poll(), with failWith when it is set.
class LoggedReview : public ReviewService {
 public:
  explicit LoggedReview(EventLog* log) : log_(log) {}
  std::unique_ptr<ReviewManager> createManager() override;
  void poll() override;

  std::optional<ReviewError> failWith;
  // How the player is thanked once the flow is launched; a log line by default.
  std::function<void(const std::string&)> thank;
  int launched = 0;

 private:
  friend class LoggedReviewManager;
  void note(const std::string& what, const std::string& detail);
  EventLog* log_;
  std::vector<ReviewManager::Done> waiting_;
};

inline constexpr const char* kReviewThanks = "Thank you for rating Street Rescue!";

}  // namespace plat
