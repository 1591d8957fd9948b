#pragma once
// Tells the player that no rewarded action can be shown right now.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace sr {

class NoRewardAvailablePopup : public eng::ComponentT<NoRewardAvailablePopup> {
 public:
  static constexpr const char* kTypeName = "NoRewardAvailablePopup";

  eng::Ref<eng::Object> content;

  void Open();
  void Close();

  void describe(eng::Describer& d) override {
    d.field("content", content);
    d.op("Open", &NoRewardAvailablePopup::Open);
    d.op("Close", &NoRewardAvailablePopup::Close);
  }
};

}  // namespace sr
