#pragma once
// The overlay of a throw; its target marker and button are scene content, and opening or
// closing it changes nothing.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace sr {

class TossUI : public eng::ComponentT<TossUI> {
 public:
  static constexpr const char* kTypeName = "TossUI";
  eng::Ref<eng::Object> target, btn;
  void Open() {}
  void Close() {}
  void describe(eng::Describer& d) override {
    d.field("target", target);
    d.field("btn", btn);
    d.op("Open", &TossUI::Open);
    d.op("Close", &TossUI::Close);
  }
};

}  // namespace sr
