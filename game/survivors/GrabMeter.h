#pragma once
// The grab overlay: arrows sweep across a bar and one tap decides whether the survivor's hand
// is caught. It only judges; the level does the jump or the fall.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace sr {

class GrabMeter : public eng::ComponentT<GrabMeter> {
 public:
  static constexpr const char* kTypeName = "GrabMeter";

  static constexpr float kSweep = 0.205f;
  static constexpr float kWindow = 0.073f;  // open strictly inside +-kWindow
  static constexpr float kPromptScale = 0.01500001f;
  static constexpr float kPraiseScale = 0.0300001f;

  eng::Ref<eng::Text> reloadingTxt;
  eng::Ref<eng::Object> arrows;
  eng::Ref<eng::Object> grabBtn;
  eng::Ref<eng::Image> grabFlash;

  void Open();
  void AllowGrab();
  void GrabResult();
  void FinishGrabSuccess();
  void Close();
  void Pulse() {}
  void KillPulse() {}

  static bool InWindow(float x) { return x > -kWindow && x < kWindow; }

  void describe(eng::Describer& d) override {
    d.field("reloadingTxt", reloadingTxt);
    d.field("arrows", arrows);
    d.field("grabBtn", grabBtn);
    d.field("grabFlash", grabFlash);
    d.op("Open", &GrabMeter::Open);
    d.op("AllowGrab", &GrabMeter::AllowGrab);
    d.op("GrabResult", &GrabMeter::GrabResult);
    d.op("FinishGrabSuccess", &GrabMeter::FinishGrabSuccess);
    d.op("Close", &GrabMeter::Close);
    d.op("Pulse", &GrabMeter::Pulse);
    d.op("KillPulse", &GrabMeter::KillPulse);
  }
};

}  // namespace sr
