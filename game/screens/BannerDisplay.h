#pragma once
// The big announcement banner that flies across the screen: one or two lines on a coloured band
// ("BOSS BATTLE", "STREET" / "COMPLETE!", "CITY" / "CLEAR!").
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace sr {

class BannerDisplay : public eng::ComponentT<BannerDisplay> {
 public:
  static constexpr const char* kTypeName = "BannerDisplay";
  static constexpr float kOneLineY = 0.06079991f;
  static constexpr float kTwoLineY = 0.0715f;

  eng::Ref<eng::Text> txt;
  eng::Ref<eng::Text> txt2;
  eng::Ref<eng::Object> bkgd;
  eng::Ref<eng::Image> borderImage;
  eng::Ref<eng::Image> mainImage;

  void ShowBanner(const std::string& _txt, int _type = 0, const std::string& _txt2 = "");
  void Finish();

  void describe(eng::Describer& d) override;
};

}  // namespace sr
