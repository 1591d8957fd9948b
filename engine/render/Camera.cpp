#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"

namespace eng {

namespace {
int gScreenW = 1080;
int gScreenH = 2340;
}  // namespace

void Camera::setScreenSize(int w, int h) {
  gScreenW = w > 0 ? w : 1;
  gScreenH = h > 0 ? h : 1;
}

vec2 Camera::screenSize() { return vec2(gScreenW, gScreenH); }

double Camera::aspect() const { return static_cast<double>(gScreenW) / static_cast<double>(gScreenH); }

mat4 Camera::viewMatrix() const {
  const Object* o = object();
  // Rigid inverse: scale on the camera's parents does not distort the view.
  const mat4 r = glm::mat4_cast(o->rotation());
  mat4 world = r;
  world[3] = vec4(o->position(), 1);
  return glm::inverse(world);
}

mat4 Camera::projectionMatrix() const {
  return glm::perspectiveLH_NO(fieldOfView * kDegToRad, static_cast<float>(aspect()), nearClip,
                               farClip);
}

vec3 Camera::worldToScreenPoint(const vec3& p) const {
  const vec4 view = viewMatrix() * vec4(p, 1);
  const vec4 clip = projectionMatrix() * view;
  const vec2 size = screenSize();
  if (std::abs(clip.w) < 1e-12f) return vec3(0, 0, view.z);
  const vec2 ndc = vec2(clip) / clip.w;
  return vec3((ndc.x * 0.5f + 0.5f) * size.x, (ndc.y * 0.5f + 0.5f) * size.y, view.z);
}

Ray Camera::screenPointToRay(const vec2& px) const {
  const vec2 size = screenSize();
  const vec2 ndc(px.x / size.x * 2.0f - 1.0f, px.y / size.y * 2.0f - 1.0f);
  const float tanHalf = std::tan(fieldOfView * kDegToRad * 0.5f);
  const vec3 dirCam(ndc.x * tanHalf * static_cast<float>(aspect()), ndc.y * tanHalf, 1.0f);
  const Object* o = object();
  const vec3 dir = glm::normalize(o->rotation() * dirCam);
  // Start on the near plane, as a touch ray does.
  return Ray{o->position() + dir * (nearClip / glm::dot(dir, o->forward())), dir};
}

vec3 Camera::screenToWorldPoint(const vec3& p) const {
  const vec2 size = screenSize();
  const vec2 ndc(p.x / size.x * 2.0f - 1.0f, p.y / size.y * 2.0f - 1.0f);
  const float tanHalf = std::tan(fieldOfView * kDegToRad * 0.5f);
  const vec3 local(ndc.x * tanHalf * static_cast<float>(aspect()) * p.z, ndc.y * tanHalf * p.z, p.z);
  const Object* o = object();
  return o->position() + o->rotation() * local;
}

Camera* Camera::main(const World& world) {
  // The scan visits every component, and canvases ask for the camera many times a frame; the
  // answer is kept while it is still an active camera tagged "MainCamera" of the same world.
  static const World* cachedWorld = nullptr;
  static Ref<Camera> cached;
  if (cachedWorld == &world)
    if (Camera* c = cached.get(); c && c->isActiveAndEnabled() && c->object()->tag == "MainCamera") return c;
  Camera* first = nullptr;
  bool found = false;
  world.forEachComponent([&](Component& c) {
    if (found) return;
    auto* cam = dynamic_cast<Camera*>(&c);
    if (!cam || !cam->isActiveAndEnabled()) return;
    if (cam->object()->tag == "MainCamera") {
      first = cam;
      found = true;
    } else if (!first) {
      first = cam;
    }
  });
  if (first && first->object()->tag == "MainCamera") {
    cachedWorld = &world;
    cached = first;
  }
  return first;
}

}  // namespace eng
