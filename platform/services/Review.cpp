/*
 * Plays the review flow in two steps: a request queues its callback, a later poll() completes it,
 * and a launch is logged and answered with thanks. The queue, the failure setting and the launch
 * count live in LoggedReview, so its managers share them and must not outlive it.
 */
#include "platform/services/Review.h"

#include <spdlog/spdlog.h>

#include "platform/services/Analytics.h"

namespace plat {

const char* reviewErrorName(ReviewError e) {
  switch (e) {
    case ReviewError::None: return "None";
    case ReviewError::NoStore: return "NoStore";
    case ReviewError::RequestFailed: return "RequestFailed";
    case ReviewError::Cancelled: return "Cancelled";
  }
  return "Unknown";
}

// Stays outside any anonymous namespace so that it is the class LoggedReview names as friend; it
// needs the private note() and waiting_.
class LoggedReviewManager : public ReviewManager {
 public:
  explicit LoggedReviewManager(LoggedReview& owner) : owner_(owner) {}
  void requestReviewFlow(Done done) override {
    owner_.note("requested", "");
    owner_.waiting_.push_back(std::move(done));
  }
  void launchReviewFlow(const ReviewInfo& info) override {
    owner_.note("launched", info.token);
    ++owner_.launched;
    if (owner_.thank) owner_.thank(kReviewThanks);
    else spdlog::info("{}", kReviewThanks);
  }

 private:
  LoggedReview& owner_;
};

std::unique_ptr<ReviewManager> LoggedReview::createManager() {
  return std::make_unique<LoggedReviewManager>(*this);
}

void LoggedReview::poll() {
  if (waiting_.empty()) return;
  // The queue is emptied first, so a callback that requests another flow queues it for the next
  // poll instead of growing the vector being walked.
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& done : waiting) {
    // Read at completion, so setting failWith also affects requests already waiting.
    if (failWith) {
      note("failed", reviewErrorName(*failWith));
      done(*failWith, ReviewInfo{});
    } else {
      done(ReviewError::None, ReviewInfo{"desktop"});
    }
  }
}

void LoggedReview::note(const std::string& what, const std::string& detail) {
  if (!log_) return;
  EventParams params;
  if (!detail.empty()) params["detail"] = detail;
  log_->add(Event{{}, "review", what, std::nullopt, std::move(params)});
}

}  // namespace plat
