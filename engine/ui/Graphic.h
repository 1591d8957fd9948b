#pragma once
// Drawable UI widgets. A graphic takes its area from the UiRect on its object (none: no area,
// nothing drawn or hit). Draw order follows the hierarchy, first sibling behind; hit-testing runs
// the other way. A raycast target catches touches even when fully transparent, so invisible
// touch areas work; to let touches through, clear raycastTarget.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RichText.h"

namespace eng {

class UiRect;

class Graphic : public Component {
 public:
  vec4 color{1, 1, 1, 1};
  bool raycastTarget = true;

  float alpha() const { return color.a; }
  void setAlpha(float a) { color.a = a; }
  UiRect* rect() const;

 protected:
  void describeGraphic(Describer& d) {
    d.field("color", color);
    d.field("raycastTarget", raycastTarget);
  }
};

enum class FillMethod { None, Horizontal, Vertical, Radial };
// Horizontal: Left, Right. Vertical: Bottom, Top. Radial: the edge the sweep starts from.
enum class FillOrigin { Left = 0, Right = 1, Bottom = 0, Top = 1 };
enum class RadialOrigin { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image : public ComponentT<Image, Graphic> {
 public:
  static constexpr const char* kTypeName = "Image";

  std::string sprite;  // sprite or shape name; empty draws a plain rect
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.0f;
  int fillOrigin = 0;         // FillOrigin or RadialOrigin by method
  bool fillClockwise = true;  // radial only
  float cornerRadius = 0.0f;  // in the rect's units; rounded panels

  // The visible part of a linear fill as fractions of the rect (min, max in 0..1); the whole
  // rect when not filled, an empty span at the origin edge for fill 0.
  void fillSpan(vec2& min, vec2& max) const;
  // A radial fill about the rect's centre as a sweep: the start angle in degrees towards the
  // origin edge (0 = +x, counter-clockwise positive: Right 0, Top 90, Left 180, Bottom 270) and
  // the signed sweep, negative when clockwise.
  void radialSweep(float& startDeg, float& sweepDeg) const;
  float clampedFill() const { return clamp01(fillAmount); }

  void describe(Describer& d) override;
};

enum class TextAlign {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class Text : public ComponentT<Text, Graphic> {
 public:
  static constexpr const char* kTypeName = "Text";

  std::string text;
  std::string font;
  float fontSize = 40.0f;  // in the rect's units
  TextAlign alignment = TextAlign::MiddleCenter;
  bool richText = true;
  bool outline = false;
  bool shadow = false;

  // Labels do not block touches unless asked to.
  Text() { raycastTarget = false; }

  // The coloured runs of the current text and colour, parsed again only when they change.
  const RichText& runs() const;

  void describe(Describer& d) override;

 private:
  mutable RichText parsed_;
  mutable std::string parsedFrom_;
  mutable vec4 parsedColor_{-1};
  mutable bool parsedRich_ = false;
  mutable bool parsedOnce_ = false;
};

}  // namespace eng
