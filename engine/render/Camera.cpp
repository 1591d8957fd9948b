/*
 * Converts between world positions and pixels of a virtual screen, and picks the camera through
 * which a world is seen. The screen size is shared by all cameras in the process, so changing it
 * changes their aspect at once. Cameras join a list in their world when they wake and leave it
 * when destroyed, and main searches that list.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <vector>

#include "engine/core/System.h"
#include "engine/core/World.h"

namespace eng {

namespace {

// The world's cameras in the order they woke.
class CameraList : public System {
 public:
  explicit CameraList(World&) {}
  void componentDestroyed(Component& c) override {
    // Compares addresses, so a component that isn't in the list removes nothing. Without this,
    // main would follow a dangling pointer.
    cams.erase(std::remove(cams.begin(), cams.end(), &c), cams.end());
  }
  std::vector<Component*> cams;
};

int gScreenW = 1080;
int gScreenH = 2340;
}  // namespace

void Camera::setScreenSize(int w, int h) {
  // At least one pixel each way, which keeps aspect and the pixel conversions from dividing by
  // zero.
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
  // A point in the camera's own plane has no place on the screen. Points behind the camera do get
  // through, mirrored and with negative z, so callers need to check z.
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
  // nearClip is measured along the view axis, so a slanted ray must travel further: 30 degrees off
  // axis, 0.3 becomes about 0.346.
  const vec3 dir = glm::normalize(o->rotation() * dirCam);
  // Start on the near plane, as a touch ray does.
  return Ray{o->position() + dir * (nearClip / glm::dot(dir, o->forward())), dir};
}

vec3 Camera::screenToWorldPoint(const vec3& p) const {
  const vec2 size = screenSize();
  const vec2 ndc(p.x / size.x * 2.0f - 1.0f, p.y / size.y * 2.0f - 1.0f);
  const float tanHalf = std::tan(fieldOfView * kDegToRad * 0.5f);
  // Left unnormalised so that p.z remains the depth along the view axis, which makes this the
  // inverse of worldToScreenPoint.
  const vec3 local(ndc.x * tanHalf * static_cast<float>(aspect()) * p.z, ndc.y * tanHalf * p.z, p.z);
  const Object* o = object();
  return o->position() + o->rotation() * local;
}

void Camera::awake() {
  auto& list = world().system<CameraList>().cams;
  // Waking twice must not list a camera twice.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

Camera* Camera::main(const World& world) {
  const CameraList* list = world.findSystem<CameraList>();
  if (!list) return nullptr;
  Camera* first = nullptr;
  for (Component* c : list->cams) {
    auto* cam = static_cast<Camera*>(c);
    if (!cam->alive() || !cam->isActiveAndEnabled()) continue;
    if (cam->object()->tag == "MainCamera") return cam;
    // Remembered as the fallback while the search goes on, since a tagged camera later in the list
    // still wins.
    if (!first) first = cam;
  }
  return first;
}

}  // namespace eng
