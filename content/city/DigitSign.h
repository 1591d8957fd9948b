#pragma once
// A street number on the 3D map: shows the digits of the Text on its object as little block
// numerals (the map has no text renderer of its own).
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace sr::content {

class DigitSign : public eng::ComponentT<DigitSign> {
 public:
  static constexpr const char* kTypeName = "DigitSign";
  static constexpr int kSlots = 3;
  static constexpr float kAdvance = 0.26f;

  // Per slot, the ten numerals (children "d0" ... "d9" of slot i).
  std::vector<eng::Ref<eng::Object>> slots;

  void update(float dt) override;
  void describe(eng::Describer& d) override { d.field("slots", slots); }

 private:
  std::string shown_ = "\x01";
};

// A sign's slots under parent, facing -Z; the object carrying the Text and the DigitSign.
eng::Object* BuildDigitSign(eng::World& w, const std::string& name, eng::Object* parent, uint32_t hex);

}  // namespace sr::content
