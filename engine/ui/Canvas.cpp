/*
 * Sizes and places UI trees and converts between screen pixels, canvas units and world space. A
 * canvas takes its size from the screen or from its camera's view, and layoutTree hands that rect
 * down the hierarchy. Each UiRect turns its parent's rect into an anchor point and shifts its
 * object by however far that point moved since the last pass. The rect setters only mark the
 * layout dirty in UiInput. A camera-fitted panel measures itself through its own transform, so
 * refresh must run before layoutTree.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiInput.h"

namespace eng {

namespace {

// Solves o + t d = p0 + a u + b v for (a, b, t); false when the line runs along the plane or
// the plane is degenerate.
bool linePlane(const vec3& o, const vec3& d, const vec3& p0, const vec3& u, const vec3& v,
               vec3& abt) {
  const float lu = glm::length(u), lv = glm::length(v), ld = glm::length(d);
  if (lu == 0 || lv == 0 || ld == 0) return false;
  const vec3 nd = -d;
  const float det = glm::dot(u, glm::cross(v, nd));
  // The threshold scales with the vector lengths, so it tests the angle between line and plane and
  // a very small canvas still passes.
  if (std::abs(det) <= 1e-7f * lu * lv * ld) return false;
  const vec3 r = o - p0;
  abt.x = glm::dot(r, glm::cross(v, nd)) / det;
  abt.y = glm::dot(u, glm::cross(r, nd)) / det;
  abt.z = glm::dot(u, glm::cross(v, r)) / det;
  return true;
}

// The matrix columns go in unnormalised, so a and b come out directly in the object's local units,
// with scale and rotation already undone.
bool hitPlane(const Object& o, const Ray& ray, bool lineNotRay, vec2& local) {
  const mat4& m = o.localToWorld();
  vec3 abt;
  if (!linePlane(ray.origin, ray.direction, vec3(m[3]), vec3(m[0]), vec3(m[1]), abt)) return false;
  if (!lineNotRay && abt.z < 0) return false;
  local = vec2(abt.x, abt.y);
  return true;
}

// Only the parent's own rect counts; a parent without one has no size.
void parentRect(const Object* parent, vec2& min, vec2& size) {
  min = vec2(0);
  size = vec2(0);
  if (!parent) return;
  const UiParts p = uiParts(*parent);
  if (p.canvas) {
    size = p.canvas->size();
    // A canvas has its origin at its centre whatever pivot a UiRect on the same object has, and it
    // takes precedence over that rect.
    min = -0.5f * size;
  } else if (p.rect) {
    size = p.rect->size();
    min = -p.rect->pivot * size;
  }
}

// Parents first, each handing its rect down.
void layoutChildren(Object& o, const vec2& min, const vec2& size) {
  for (size_t i = 0; i < o.children().size(); ++i) {
    Object* ch = o.children()[i];
    const UiParts p = uiParts(*ch);
    if (p.canvas) continue;  // a nested canvas lays out its own tree
    // A child without a rect hands down a zero rect, so its own children anchor to its origin,
    // matching what parentRect reports.
    vec2 cmin(0), csize(0);
    if (p.rect) {
      p.rect->layoutIn(&o, min, size);
      csize = p.rect->sizeIn(size);
      cmin = -p.rect->pivot * csize;
    }
    layoutChildren(*ch, cmin, csize);
  }
}

}  // namespace

// --- Canvas ---

void Canvas::awake() { world().system<UiInput>().addCanvas(*this); }

void Canvas::onEnable() {
  // Runs before the layout is marked dirty because a fitted panel's size depends on the transform
  // set here.
  refresh();
  if (UiInput* ui = world().findSystem<UiInput>()) ui->markLayoutDirty();
}

void Canvas::describe(Describer& d) {
  d.field("mode", mode);
  d.field("sortOrder", sortOrder);
  d.field("referenceResolution", referenceResolution);
  d.field("matchWidthOrHeight", matchWidthOrHeight);
  d.field("fitToCamera", fitToCamera);
  d.field("planeDistance", planeDistance);
}

float Canvas::scaleFactor() const {
  const vec2 screen = Camera::screenSize();
  if (mode == CanvasMode::Overlay) {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    // Blending logarithms makes opposite ratios cancel: a screen twice the reference width and
    // half its height gives 1 and -1, so a match of 0.5 yields scale 1, where a plain average
    // would give 1.25.
    const float lw = std::log2(screen.x / referenceResolution.x);
    const float lh = std::log2(screen.y / referenceResolution.y);
    return std::exp2(lerp(lw, lh, matchWidthOrHeight));
  }
  // size() calls back into scaleFactor() only for overlays, so the two never recurse endlessly.
  const vec2 s = size();
  return s.y > 0 ? screen.y / s.y : 0.0f;
}

vec2 Canvas::size() const {
  const vec2 screen = Camera::screenSize();
  if (mode == CanvasMode::Overlay) return screen / scaleFactor();
  const float aspect = screen.x / screen.y;
  const Camera* cam = camera();
  if (!cam) return vec2(aspect, 1.0f);
  const Object* co = cam->object();
  // Depth is measured along the camera's forward axis, not as straight distance. With the canvas
  // at or behind the camera, the size falls back to one unit tall.
  const float d = glm::dot(object()->position() - co->position(), co->forward());
  if (d <= 0) return vec2(aspect, 1.0f);
  // A 90 degree field of view at depth 5 sees a height of 10; with a world scale of 2 the canvas
  // is then 5 units tall.
  const float h = 2.0f * d * std::tan(cam->fieldOfView * kDegToRad * 0.5f);
  const vec3 ls = object()->lossyScale();
  if (ls.x == 0 || ls.y == 0) return vec2(0);
  return vec2(h * aspect / std::abs(ls.x), h / std::abs(ls.y));
}

Camera* Canvas::camera() const {
  if (mode == CanvasMode::Overlay) return nullptr;
  // The search starts at the parent, so a camera on the canvas's own object is not picked by it.
  if (Object* p = object()->parent())
    if (Camera* c = p->getInParent<Camera>()) return c;
  return Camera::main(world());
}

void Canvas::refresh() {
  Object* o = object();
  if (mode == CanvasMode::Overlay) {
    const vec2 screen = Camera::screenSize();
    const vec3 pos(screen * 0.5f, 0.0f);
    const float s = scaleFactor();
    // Only touch the transform when it changes, so the subtree's matrices stay cached.
    if (o->position() != pos) o->setPosition(pos);
    if (o->rotation() != quat(1, 0, 0, 0)) o->setRotation(quat(1, 0, 0, 0));
    if (o->localScale() != vec3(s)) o->setLocalScale(vec3(s));
    return;
  }
  if (!fitToCamera) return;
  const Camera* cam = camera();
  if (!cam || planeDistance <= 0) return;
  const Object* co = cam->object();
  const vec3 pos = co->position() + co->forward() * planeDistance;
  const float h = 2.0f * planeDistance * std::tan(cam->fieldOfView * kDegToRad * 0.5f);
  // Dividing by the parent's scale makes the world scale equal the view height: h = 10 under a
  // parent scaled by 2 gives a local scale of 5. A zero parent axis uses h undivided.
  const vec3 ps = o->parent() ? o->parent()->lossyScale() : vec3(1);
  const vec3 s(ps.x != 0 ? h / ps.x : h, ps.y != 0 ? h / ps.y : h, ps.z != 0 ? h / ps.z : h);
  // The tolerance grows with planeDistance, so rounding noise in the computed position does not
  // dirty the subtree.
  if (glm::length(o->position() - pos) > 1e-6f * planeDistance) o->setPosition(pos);
  if (o->rotation() != co->rotation()) o->setRotation(co->rotation());
  if (o->localScale() != s) o->setLocalScale(s);
}

vec3 Canvas::worldToScreen(const vec3& world) const {
  if (mode == CanvasMode::Overlay) return vec3(world.x, world.y, 0.0f);
  if (const Camera* cam = camera()) return cam->worldToScreenPoint(world);
  return vec3(0);
}

bool Canvas::pixelRay(const vec2& pixel, Ray& out) const {
  if (mode == CanvasMode::Overlay) {
    out = Ray{vec3(pixel, 0.0f), vec3(0, 0, 1)};
    return true;
  }
  const Camera* cam = camera();
  if (!cam) return false;
  out = cam->screenPointToRay(pixel);
  return true;
}

vec2 Canvas::canvasToScreen(const vec2& units) const {
  return vec2(worldToScreen(object()->transformPoint(vec3(units, 0.0f))));
}

bool Canvas::screenToCanvas(const vec2& pixel, vec2& units) const {
  Ray ray;
  if (!pixelRay(pixel, ray)) return false;
  // An overlay's pixel line starts at z = 0 while its objects may lie on either side, so hits
  // behind the start must count too.
  return hitPlane(*object(), ray, mode == CanvasMode::Overlay, units);
}

Canvas* Canvas::of(const Object& o) { return o.getInParent<Canvas>(); }

vec3 Canvas::screenPoint(const Object& o) {
  if (const Canvas* c = of(o)) return c->worldToScreen(o.position());
  if (const Camera* cam = Camera::main(o.world())) return cam->worldToScreenPoint(o.position());
  return o.position();
}

void Canvas::layoutTree() {
  const vec2 s = size();
  layoutChildren(*object(), -0.5f * s, s);
}

// --- UiRect ---

void UiRect::awake() { layout(); }

void UiRect::describe(Describer& d) {
  d.field("anchorMin", anchorMin);
  d.field("anchorMax", anchorMax);
  d.field("pivot", pivot);
  d.field("sizeDelta", sizeDelta);
}

namespace {
void shapeChanged(const UiRect& r) {
  if (UiInput* ui = r.world().findSystem<UiInput>()) ui->markLayoutDirty();
}
}  // namespace

void UiRect::setSizeDelta(const vec2& s) {
  sizeDelta = s;
  shapeChanged(*this);
}

// Nothing moves yet. The next layout pass shifts the object by the change in its anchor point,
// which preserves its anchored position.
void UiRect::setAnchors(const vec2& min, const vec2& max) {
  anchorMin = min;
  anchorMax = max;
  shapeChanged(*this);
}

void UiRect::setPivot(const vec2& p) {
  pivot = p;
  shapeChanged(*this);
}

vec2 UiRect::parentSize() const {
  vec2 min, size;
  parentRect(object()->parent(), min, size);
  return size;
}

vec2 UiRect::size() const {
  if (const Canvas* c = uiParts(*object()).canvas) return c->size();
  // Walks up the parents until a canvas or an object without a rect ends the chain, so deep trees
  // pay for each call.
  return sizeIn(parentSize());
}

vec2 UiRect::anchorPoint() const {
  vec2 min, size;
  parentRect(object()->parent(), min, size);
  return anchorPointIn(min, size);
}

vec2 UiRect::anchoredPosition() const { return vec2(object()->localPosition()) - anchorPoint(); }

void UiRect::setAnchoredPosition(const vec2& p) {
  const vec2 a = anchorPoint();
  const float z = object()->localPosition().z;
  object()->setLocalPosition(vec3(a + p, z));
  // Recording the anchor just used keeps the next layout pass from applying the same anchor change
  // a second time.
  cachedParent_.reset(object()->parent());
  cachedAnchor_ = a;
  cached_ = true;
}

void UiRect::stretchToParent() {
  anchorMin = vec2(0);
  anchorMax = vec2(1);
  sizeDelta = vec2(0);
  // Must follow the field writes, since the anchor point is computed from them.
  setAnchoredPosition(vec2(0));
}

void UiRect::layout() {
  vec2 min, size;
  parentRect(object()->parent(), min, size);
  layoutIn(object()->parent(), min, size);
}

// With the anchor on the right edge of a centred parent, growing its width from 100 to 200 moves
// the anchor from 50 to 100, so a local x of 40 becomes 90. Adding only the difference keeps moves
// made through setLocalPosition.
void UiRect::layoutIn(const Object* parent, const vec2& parentMin, const vec2& parentSize) {
  const vec2 a = anchorPointIn(parentMin, parentSize);
  if (cached_ && cachedParent_.get() == parent) {
    if (a != cachedAnchor_) {
      const vec3 p = object()->localPosition();
      object()->setLocalPosition(vec3(vec2(p) + (a - cachedAnchor_), p.z));
    }
  } else {
    // On the first pass or under a new parent there is no earlier anchor to compare with, so the
    // local position stays and only the baseline is stored.
    cachedParent_.reset(const_cast<Object*>(parent));
    cached_ = true;
  }
  cachedAnchor_ = a;
}

vec3 UiRect::worldCenter() const {
  return object()->transformPoint(vec3((rectMin() + rectMax()) * 0.5f, 0.0f));
}

bool UiRect::localHit(const Ray& ray, bool lineNotRay, vec2& local) const {
  return hitPlane(*object(), ray, lineNotRay, local);
}

bool UiRect::contains(const vec2& p) const {
  // Reads size() once, since rectMin and rectMax would each walk up the parents. Points exactly on
  // an edge count as inside.
  const vec2 s = size();
  const vec2 min = -pivot * s, max = min + s;
  return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

}  // namespace eng
