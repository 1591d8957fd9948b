#pragma once
// Small HUD displays of the street level: the kill bar and the money display.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace sr {

class SimpleLevelBar : public eng::ComponentT<SimpleLevelBar> {
 public:
  static constexpr const char* kTypeName = "SimpleLevelBar";
  float current = 0;
  float maxBar = 1;
  eng::Ref<eng::Image> fill;

  void SetBar();
  void describe(eng::Describer& d) override {
    d.field("current", current);
    d.field("maxBar", maxBar);
    d.field("fill", fill);
  }
};

class MoneyUI : public eng::ComponentT<MoneyUI> {
 public:
  static constexpr const char* kTypeName = "MoneyUI";
  eng::Ref<eng::Text> moneyTxt;
  eng::Ref<eng::Object> moneyContainer;

  void UpdateGold(bool _anim = true);
  void describe(eng::Describer& d) override {
    d.field("moneyTxt", moneyTxt);
    d.field("moneyContainer", moneyContainer);
  }
};

}  // namespace sr
