#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace eng {

static Json poseJson(const Object* o) {
  Json j;
  j["name"] = o->name;
  j["active"] = o->activeSelf();
  const vec3 p = o->localPosition(), r = o->localEulerAngles(), s = o->localScale();
  j["localPosition"] = {p.x, p.y, p.z};
  j["localRotation"] = {r.x, r.y, r.z};
  j["localScale"] = {s.x, s.y, s.z};
  return j;
}

Json componentJson(const Component* c, int depth) {
  if (!c || !c->alive() || !c->object()) return nullptr;
  if (depth > kJsonRefDepth) return Json{{"type", c->typeName()}, {"name", c->object()->name}};
  Json j = poseJson(c->object());
  j["type"] = c->typeName();
  Describer d = Describer::toJson(j, depth);
  const_cast<Component*>(c)->describe(d);
  return j;
}

Json objectJson(const Object* o, int depth) {
  if (!o || !o->alive()) return nullptr;
  if (depth > kJsonRefDepth) return Json{{"name", o->name}};
  return poseJson(o);
}

}  // namespace eng
