#pragma once
// Components that only mark scene objects; they have no fields and no behaviour.
#include "engine/core/Component.h"

namespace sr {

#define SR_MARKER(Name)                                  \
  class Name : public eng::ComponentT<Name> {            \
   public:                                               \
    static constexpr const char* kTypeName = #Name;      \
  };

SR_MARKER(Level)  // the root of a level template
SR_MARKER(CollideTarget)
SR_MARKER(UIFader)
SR_MARKER(Blackness)
SR_MARKER(CameraHandler)
SR_MARKER(AudioControllerMain)

#undef SR_MARKER

}  // namespace sr
