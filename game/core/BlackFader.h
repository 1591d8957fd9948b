#pragma once
// A short fade through black: 0.2 s in, 0.2 s out, then the fader hides.
#include "engine/core/Component.h"
#include "engine/core/Tracked.h"
#include "engine/ui/Graphic.h"

namespace sr {

class BlackFader : public eng::ComponentT<BlackFader> {
 public:
  static constexpr const char* kTypeName = "BlackFader";

  eng::Ref<eng::Image> black;  // full-screen black image

  void FadeBlack();
  void CloseBlack();

  void describe(eng::Describer& d) override {
    d.field("black", black);
    d.op("FadeBlack", &BlackFader::FadeBlack);
    d.op("CloseBlack", &BlackFader::CloseBlack);
  }
};

}  // namespace sr
