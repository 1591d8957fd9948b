#pragma once
// Screenshot requests from anywhere (keys, the automation console) to whatever draws frames.
// With no renderer attached a request is refused, so headless runs can say so.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/System.h"

namespace eng {

class FrameCapture : public System {
 public:
  explicit FrameCapture(World&) {}

  using Done = std::function<void(const std::string& path, bool ok)>;

  // Writes the next drawn frame to path as PNG. False when nothing draws frames.
  bool request(std::string path, Done done = {}) {
    if (!rendering_) return false;
    pending_.push_back({std::move(path), std::move(done)});
    return true;
  }
  bool rendering() const { return rendering_; }

  // --- for the renderer ---
  void setRendering(bool on) { rendering_ = on; }
  bool hasPending() const { return !pending_.empty(); }
  // Calls write(path) for each pending request and reports the outcome.
  template <class W>
  void fulfil(W&& write) {
    auto list = std::move(pending_);
    pending_.clear();
    for (auto& r : list) {
      const bool ok = write(r.path);
      if (r.done) r.done(r.path, ok);
    }
  }

 private:
  struct Request {
    std::string path;
    Done done;
  };
  std::vector<Request> pending_;
  bool rendering_ = false;
};

}  // namespace eng
