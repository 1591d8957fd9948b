#pragma once
// UI space. A Canvas is the root of a UI tree; every UI object under it may carry a UiRect that
// gives it a size and anchors inside its parent. Two kinds of canvas exist:
//
// Overlay: the pixel overlay. The canvas object's world transform is driven so that the world
//   position of anything under it IS its screen point in pixels, origin bottom-left. The canvas
//   object sits at the screen centre and is scaled by pixels-per-unit, so its children are laid
//   out in canvas units with the origin at the centre. Units scale with the screen size: with the
//   default reference of 1280 x 2773.33 units and matchWidthOrHeight 0 the canvas is always 1280
//   units wide and its height follows the aspect (2773.33 at the default 1080 x 2340 screen,
//   where one unit is 0.84375 px). Overlay canvases must be roots.
//
// Panel: camera-attached content in world units, about 1 unit tall with the origin at the
//   centre. The transform belongs to content (usually a child of the camera object); with
//   fitToCamera the canvas places itself planeDistance in front of its camera and scales so that
//   one unit is exactly the view height. Its size is the camera's view at its plane, so stretched
//   rects fill the screen at any aspect. Screen points go through the camera.
//
// Local positions are the truth: game code and tweens move UI objects with setLocalPosition as
// with any object. A UiRect's anchors keep that position relative to the anchor point when the
// parent's size changes: the input phase lays a canvas out again when its size changes (a
// resize, another aspect) or when a rect's shape was changed through its setters. Anchored
// objects are placed with setAnchoredPosition; sizes are always read from the current fields.
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class Camera;
struct Ray;

enum class CanvasMode { Overlay, Panel };

class Canvas final : public ComponentT<Canvas> {
 public:
  static constexpr const char* kTypeName = "Canvas";

  CanvasMode mode = CanvasMode::Overlay;
  // Higher draws later and is hit first; ties go by hierarchy order (later on top).
  int sortOrder = 0;
  // Overlay: canvas units at the reference; 0 matches the width, 1 the height (log blend).
  vec2 referenceResolution{1280.0f, 1280.0f * 2340.0f / 1080.0f};
  float matchWidthOrHeight = 0.0f;
  // Panel: when set, the canvas keeps itself planeDistance ahead of its camera, 1 unit = view
  // height.
  bool fitToCamera = false;
  float planeDistance = 1.0f;

  void awake() override;
  void onEnable() override;
  void describe(Describer& d) override;

  // Overlay: pixels per canvas unit. Panel: pixels per canvas unit at the canvas plane.
  float scaleFactor() const;
  // The canvas size in its own units.
  vec2 size() const;
  // The camera a panel canvas is seen through: the nearest one up its parents, else the main
  // camera. Null for overlays.
  Camera* camera() const;

  // Applies the overlay transform or the camera fit for the current screen size.
  void refresh();

  // Canvas-local units (origin at the centre) <-> screen pixels (origin bottom-left).
  vec2 canvasToScreen(const vec2& units) const;
  // For a panel, the point where the pixel's camera ray meets the canvas plane; false if the ray
  // misses it.
  bool screenToCanvas(const vec2& pixel, vec2& units) const;
  vec2 screenToCanvas(const vec2& pixel) const {
    vec2 u(0);
    screenToCanvas(pixel, u);
    return u;
  }

  // The screen point of a world position on this canvas: x, y in pixels, z the depth from the
  // camera (0 on an overlay).
  vec3 worldToScreen(const vec3& world) const;
  // The line a pixel selects, in world space: along +Z through the pixel for an overlay, the
  // camera ray for a panel.
  bool pixelRay(const vec2& pixel, Ray& out) const;

  // The canvas an object belongs to: the nearest one up its parents (itself included).
  static Canvas* of(const Object& o);
  // The screen point of any UI object (its pivot): for an overlay its world position, for a
  // panel its world position through the camera. Objects outside canvases go through the main
  // camera.
  static vec3 screenPoint(const Object& o);

  // Lays out every UiRect under this canvas, parents first.
  void layoutTree();

 private:
  friend class UiInput;
  vec2 laidOutSize_{-1};
};

class UiRect final : public ComponentT<UiRect> {
 public:
  static constexpr const char* kTypeName = "UiRect";

  // Fractions of the parent's rect; equal anchors pin a point, different ones stretch.
  vec2 anchorMin{0.5f, 0.5f};
  vec2 anchorMax{0.5f, 0.5f};
  // Where the object's local position sits inside its own rect (0..1).
  vec2 pivot{0.5f, 0.5f};
  // Size on top of the anchored span, in the parent's units.
  vec2 sizeDelta{100.0f, 100.0f};

  // Setting the shape through these moves anchored children at the next input phase.
  void setSizeDelta(const vec2& s);
  void setAnchors(const vec2& min, const vec2& max);
  void setPivot(const vec2& p);

  // Width and height in local units.
  vec2 size() const;
  // The parent's size this rect is anchored in: the parent's UiRect, the canvas, or 0.
  vec2 parentSize() const;
  // The rect in own local units, relative to the pivot.
  vec2 rectMin() const { return -pivot * size(); }
  vec2 rectMax() const { return (vec2(1) - pivot) * size(); }
  // The anchor reference point in the parent's local units.
  vec2 anchorPoint() const;
  // The same for a parent rect given as its min corner and size (what layout passes hand down).
  vec2 sizeIn(const vec2& parentSize) const {
    return sizeDelta + (anchorMax - anchorMin) * parentSize;
  }
  vec2 anchorPointIn(const vec2& parentMin, const vec2& parentSize) const {
    return parentMin + (anchorMin + (anchorMax - anchorMin) * pivot) * parentSize;
  }
  vec2 anchoredPosition() const;
  void setAnchoredPosition(const vec2& p);
  // Anchors 0..1, no extra size: the rect covers its parent exactly.
  void stretchToParent();

  // Keeps the anchored position when the anchor point moves (parent resized). Called by the
  // layout pass, parents first.
  void layout();
  void layoutIn(const Object* parent, const vec2& parentMin, const vec2& parentSize);
  void awake() override;

  // The rect's centre in world space.
  vec3 worldCenter() const;
  // Where a world line meets this rect's plane, in own local units; false if it is parallel or
  // the transform is degenerate (zero scale).
  bool localHit(const Ray& worldRay, bool lineNotRay, vec2& local) const;
  bool contains(const vec2& local) const;

  void describe(Describer& d) override;

 private:
  // The anchor point last laid out, against which parent; a new parent starts afresh.
  Ref<Object> cachedParent_;
  vec2 cachedAnchor_{0};
  bool cached_ = false;
};

// The canvas and rect of an object in one pass over its components. Canvas and UiRect are
// final, so an exact type check does instead of a dynamic_cast: layout and hit-testing look at
// every UI object each frame.
// Both have a key function (an out-of-line virtual), so each has one type_info and comparing
// addresses is exact.
struct UiParts {
  Canvas* canvas = nullptr;
  UiRect* rect = nullptr;
};
inline UiParts uiParts(const Object& o) {
  UiParts p;
  for (const auto& c : o.components()) {
    const Component& ref = *c;
    const std::type_info* t = &typeid(ref);
    if (t == &typeid(UiRect)) {
      if (!p.rect && ref.alive()) p.rect = static_cast<UiRect*>(c.get());
    } else if (t == &typeid(Canvas)) {
      if (!p.canvas && ref.alive()) p.canvas = static_cast<Canvas*>(c.get());
    }
  }
  return p;
}

}  // namespace eng
