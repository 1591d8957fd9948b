#pragma once
// One button of the debug menu: a label and an optional list of options it cycles through.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace sr {

class DebugBtn : public eng::ComponentT<DebugBtn> {
 public:
  static constexpr const char* kTypeName = "DebugBtn";

  eng::Ref<eng::Text> txt;
  std::string mainLabel;
  std::vector<std::string> optionsStr;
  int32_t optionsLoc = 0;
  int32_t myID = 0;  // selects the action

  void RefreshMe();
  void ButtonTapped();

  void describe(eng::Describer& d) override {
    d.field("txt", txt);
    d.field("mainLabel", mainLabel);
    d.field("optionsStr", optionsStr);
    d.field("optionsLoc", optionsLoc);
    d.field("myID", myID);
    d.op("RefreshMe", &DebugBtn::RefreshMe);
    d.op("ButtonTapped", &DebugBtn::ButtonTapped);
  }

 private:
  void ShowOption();
};

}  // namespace sr
