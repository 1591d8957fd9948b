/*
 * Requests a review flow from the platform service and launches it once the request succeeds. The
 * request's callback and a timed call that re-arms itself share the waiting flag, so polling goes
 * on only while an answer is outstanding.
 */
#include "game/services/GoogReview.h"

#include <spdlog/spdlog.h>

#include "platform/services/Services.h"

namespace sr {

void GoogReview::InitReview() {
  auto& service = plat::services().review;
  if (!service) {
    spdlog::error("-----ERROR REVIEW: {}", plat::reviewErrorName(plat::ReviewError::NoStore));
    return;
  }
  manager_ = service->createManager();
  // Set before the request, because the callback can run inside requestReviewFlow; set afterwards,
  // it would overwrite the cleared flag and polling would go on.
  waiting_ = true;
  GoogReview* self = this;
  manager_->requestReviewFlow([self](plat::ReviewError error, const plat::ReviewInfo& info) {
    self->waiting_ = false;
    if (error != plat::ReviewError::None) {
      spdlog::warn("-----ERROR REVIEW: {}", plat::reviewErrorName(error));
      return;
    }
    spdlog::info("-----SHOULD START REVIEW");
    if (self->manager_) self->manager_->launchReviewFlow(info);
  });
  if (waiting_) invoke("PollReview", 0.0f);
}

void GoogReview::PollReview() {
  if (!waiting_) return;
  if (auto& service = plat::services().review) service->poll();
  // poll() may just have run the callback, so the flag is read again.
  if (waiting_) invoke("PollReview", 0.0f);
}

void GoogReview::StartReview() { spdlog::info("-----START REVIEW"); }

void GoogReview::StartPrepareReview() { spdlog::info("-----START PREPARE REVIEW"); }

}  // namespace sr
