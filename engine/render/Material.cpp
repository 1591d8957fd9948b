/*
 * Stores colour properties by name, two of them in public fields and the rest in a list searched
 * from the front, with setColor keeping one entry per name.
 */
#include "engine/render/Material.h"

namespace eng {

void Material::setColor(std::string_view p, const vec4& v) {
  if (p == "_Color") {
    color = v;
  } else if (p == "_EmissionColor") {
    emission = v;
  } else {
    for (auto& e : extra_)
      if (e.name == p) {
        e.value = v;
        return;
      }
    extra_.push_back({std::string(p), v});
  }
}

vec4 Material::getColor(std::string_view p) const {
  if (p == "_Color") return color;
  if (p == "_EmissionColor") return emission;
  for (auto& e : extra_)
    if (e.name == p) return e.value;
  // A missing name reads as zero, so getFloat gives 0 too; hasProperty tells the two cases apart.
  return vec4(0);
}

bool Material::hasProperty(std::string_view p) const {
  if (p == "_Color" || p == "_EmissionColor") return true;
  for (auto& e : extra_)
    if (e.name == p) return true;
  return false;
}

}  // namespace eng
