#pragma once
// One flying icon of a burst: it scatters from where it was put, flies to its destination and
// turns into a rising number there, then removes itself.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace sr {

class SpawnSender : public eng::ComponentT<SpawnSender> {
 public:
  static constexpr const char* kTypeName = "SpawnSender";

  eng::Ref<eng::Image> bkgdImage;
  eng::Ref<eng::Image> mainImage;
  eng::Ref<eng::Text> numberSpawn;
  eng::vec3 _dest{0};
  int32_t _mod = 0;  // 0 blue, 1 red, anything else keeps the template's colours

  void SendMe();
  void GiveNumber();
  void DestroyMe();

  void describe(eng::Describer& d) override {
    d.field("bkgdImage", bkgdImage);
    d.field("mainImage", mainImage);
    d.field("numberSpawn", numberSpawn);
    d.field("_dest", _dest);
    d.field("_mod", _mod);
    d.op("SendMe", &SpawnSender::SendMe);
    d.op("GiveNumber", &SpawnSender::GiveNumber);
    d.op("DestroyMe", &SpawnSender::DestroyMe);
  }
};

}  // namespace sr
