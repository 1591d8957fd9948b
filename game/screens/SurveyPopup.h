#pragma once
// Asks once which of five answers the player picks; the answer is only logged.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace sr {

class SurveyPopup : public eng::ComponentT<SurveyPopup> {
 public:
  static constexpr const char* kTypeName = "SurveyPopup";

  std::vector<eng::Ref<eng::Object>> btns;

  void Open();
  void Close();  // hides it and lets the home screen go on
  void SelectBtn(int _id);

  void describe(eng::Describer& d) override {
    d.field("btns", btns);
    d.op("Open", &SurveyPopup::Open);
    d.op("Close", &SurveyPopup::Close);
  }
};

}  // namespace sr
