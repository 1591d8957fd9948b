#pragma once
// Switches a person's face and hair style. Faces are the children of `head`, hair styles the
// children of `hair`; styles 0 and 4 hold variants of which exactly one is shown.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace sr {

class HeadDynamic : public eng::ComponentT<HeadDynamic> {
 public:
  static constexpr const char* kTypeName = "HeadDynamic";

  std::vector<eng::Ref<eng::Object>> heads;
  std::vector<eng::Ref<eng::Object>> hairs;
  eng::Ref<eng::Object> head;
  eng::Ref<eng::Object> hair;
  int32_t randomHair = -1;
  eng::Ref<eng::Object> googly;

  void SetHead(int _id);
  void SetHair(int _id, int _personID, bool _isHouse);
  void ShowOMG();
  void HideOMG();
  void MakeHeads();
  void MakeHair();

  void describe(eng::Describer& d) override {
    d.field("heads", heads);
    d.field("hairs", hairs);
    d.field("head", head);
    d.field("hair", hair);
    d.field("randomHair", randomHair);
    d.field("googly", googly);
    d.op("ShowOMG", &HeadDynamic::ShowOMG);
    d.op("HideOMG", &HeadDynamic::HideOMG);
    d.op("MakeHeads", &HeadDynamic::MakeHeads);
    d.op("MakeHair", &HeadDynamic::MakeHair);
  }
};

}  // namespace sr
