#pragma once
// Perspective camera maths in the scene's left-handed space. Screen points are pixels of the
// virtual screen with the origin at the bottom left; the results are the same with or without
// a window.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

struct Ray {
  vec3 origin{0};
  vec3 direction{0, 0, 1};  // unit length
};

class Camera : public ComponentT<Camera> {
 public:
  static constexpr const char* kTypeName = "Camera";

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  vec4 backgroundColor{0.2f, 0.25f, 0.3f, 1.0f};
  int depth = 0;  // higher draws later

  // The virtual screen in pixels; the aspect follows it.
  static void setScreenSize(int width, int height);
  static vec2 screenSize();
  double aspect() const;

  mat4 viewMatrix() const;        // world -> camera (left-handed, looking along +Z)
  mat4 projectionMatrix() const;  // left-handed, depth -1..1
  mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }

  // x, y in pixels (origin bottom left), z the distance along the view axis.
  vec3 worldToScreenPoint(const vec3& world) const;
  // The ray from the camera through a pixel (z of the point is ignored).
  Ray screenPointToRay(const vec2& pixel) const;
  vec3 screenToWorldPoint(const vec3& pixelAndDepth) const;

  // The camera tagged "MainCamera" that is active, else the first active camera. Looks only at
  // the world's cameras, so it is cheap enough for every overlay graphic of every frame.
  static Camera* main(const World& world);

  void awake() override;

  void describe(Describer& d) override {
    d.field("fieldOfView", fieldOfView);
    d.field("nearClip", nearClip);
    d.field("farClip", farClip);
    d.field("backgroundColor", backgroundColor);
  }
};

}  // namespace eng
