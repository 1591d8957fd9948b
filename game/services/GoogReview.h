#pragma once
// The store's in-app review flow, started by the "rateYes" answer. The game neither waits for
// the flow nor reads its result; a failed request is logged and changes nothing.
#include <memory>

#include "engine/core/Component.h"
#include "platform/services/Review.h"

namespace sr {

class GoogReview : public eng::ComponentT<GoogReview> {
 public:
  static constexpr const char* kTypeName = "GoogReview";

  void InitReview();
  void StartReview();
  void StartPrepareReview();
  // Lets the platform complete a request still waiting; re-armed until it has.
  void PollReview();

  void describe(eng::Describer& d) override {
    d.op("InitReview", &GoogReview::InitReview);
    d.op("StartReview", &GoogReview::StartReview);
    d.op("StartPrepareReview", &GoogReview::StartPrepareReview);
    d.op("PollReview", &GoogReview::PollReview);
  }

 private:
  std::shared_ptr<plat::ReviewManager> manager_;  // shared: components are copyable
  bool waiting_ = false;
};

}  // namespace sr
