#pragma once
// Surface look shared by renderers. A renderer hands out its own copy of a slot the first time
// it is asked for one to change (copy-on-write), so a hit flash on one zombie leaves the others
// alone.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class BlendMode : uint8_t {
  Opaque,
  Transparent,  // alpha blended, drawn after opaque surfaces, back to front
  Additive,
};

class Material {
 public:
  Material() = default;
  explicit Material(std::string name, const vec4& color = vec4(1)) : name(std::move(name)), color(color) {}

  std::string name;
  vec4 color{1};     // "_Color": multiplied with the mesh's vertex colours
  vec4 emission{0};  // "_EmissionColor": light added on top, unaffected by sun and shadow
  BlendMode blend = BlendMode::Opaque;
  bool unlit = false;  // flat colour: no sun, no shadow (signs, glows)
  bool doubleSided = false;

  // Colour properties by name; "_Color" and "_EmissionColor" are the fields above, any other
  // name is kept so content can carry extra values.
  void setColor(std::string_view property, const vec4& value);
  vec4 getColor(std::string_view property) const;
  bool hasProperty(std::string_view property) const;
  void setFloat(std::string_view property, float value) { setColor(property, vec4(value)); }
  float getFloat(std::string_view property) const { return getColor(property).x; }

  bool transparent() const { return blend != BlendMode::Opaque || color.a < 0.999f; }

 private:
  struct Property {
    std::string name;
    vec4 value;
  };
  std::vector<Property> extra_;
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr makeMaterial(std::string name, const vec4& color = vec4(1)) {
  return std::make_shared<Material>(std::move(name), color);
}

}  // namespace eng
