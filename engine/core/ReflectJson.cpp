// How components and objects read as JSON for the automation console and debugging.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace eng {

namespace {

void poseJson(Json& out, const Object& o) {
  out["name"] = o.name;
  out["active"] = o.activeSelf();
  out["localPosition"] = FieldTraits<vec3>::get(o.localPosition(), 0);
  out["localRotation"] = FieldTraits<vec3>::get(o.localEulerAngles(), 0);
  out["localScale"] = FieldTraits<vec3>::get(o.localScale(), 0);
}

// Past the expansion depth a reference shows only what it is, so cycles end.
Json stub(const char* type, const std::string& name) {
  Json j = Json::object();
  j["type"] = type;
  j["name"] = name;
  return j;
}

}  // namespace

Json componentJson(const Component* c, int depth) {
  if (!c || !c->alive()) return nullptr;
  const Object* o = c->object();
  const std::string& name = o ? o->name : std::string();
  if (depth > kJsonRefDepth) return stub(c->typeName(), name);
  Json j = Json::object();
  j["type"] = c->typeName();
  j["enabled"] = c->enabled();
  if (o) poseJson(j, *o);
  // Registered fields come last so a field of the same name as a pose entry wins.
  Describer d = Describer::toJson(j, depth);
  // describe() is also the write path, so it is not const; in Json mode it only reads.
  const_cast<Component*>(c)->describe(d);
  return j;
}

Json objectJson(const Object* o, int depth) {
  if (!o || !o->alive() || o->destroyed()) return nullptr;
  if (depth > kJsonRefDepth) return stub("Object", o->name);
  Json j = Json::object();
  j["type"] = "Object";
  poseJson(j, *o);
  Json comps = Json::array();
  for (const auto& c : o->components())
    if (c->alive()) comps.push_back(c->typeName());
  j["components"] = std::move(comps);
  return j;
}

}  // namespace eng
