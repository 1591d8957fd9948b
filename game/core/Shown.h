#pragma once
// Shows or hides one of a screen's own optional parts.
#include "engine/core/Object.h"
#include "engine/core/Tracked.h"

namespace sr {

inline void setShown(const eng::Ref<eng::Object>& o, bool on) {
  if (o) o->setActive(on);
}
inline void setShown(eng::Object* o, bool on) {
  if (o) o->setActive(on);
}

}  // namespace sr
