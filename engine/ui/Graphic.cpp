/*
 * Works out what a widget shows from its plain fields, the filled part of an image and the
 * coloured runs of a label, and offers those fields by name to a Describer. The label's parse is
 * cached in mutable members, so a later runs() call can rewrite what an earlier one returned by
 * reference.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

namespace eng {

UiRect* Graphic::rect() const { return object() ? object()->get<UiRect>() : nullptr; }

void Image::describe(Describer& d) {
  describeGraphic(d);
  d.field("sprite", sprite);
  d.field("fillMethod", fillMethod);
  d.field("fillAmount", fillAmount);
  d.field("fillOrigin", fillOrigin);
  d.field("fillClockwise", fillClockwise);
  d.field("cornerRadius", cornerRadius);
}

void Text::describe(Describer& d) {
  describeGraphic(d);
  d.field("text", text);
  d.field("font", font);
  d.field("fontSize", fontSize);
  d.field("alignment", alignment);
  d.field("richText", richText);
  d.field("outline", outline);
  d.field("shadow", shadow);
}

void Image::fillSpan(vec2& min, vec2& max) const {
  min = vec2(0);
  max = vec2(1);
  const float f = clampedFill();
  const bool far = fillOrigin == 1;  // Right or Top
  if (fillMethod == FillMethod::Horizontal) {
    // A fill of 0.25 from the far side spans 0.75 to 1.
    if (far)
      min.x = 1 - f;
    else
      max.x = f;
  } else if (fillMethod == FillMethod::Vertical) {
    if (far)
      min.y = 1 - f;
    else
      max.y = f;
  }
}

void Image::radialSweep(float& startDeg, float& sweepDeg) const {
  static constexpr float kStart[4] = {270.0f, 0.0f, 90.0f, 180.0f};
  // An origin outside 0..3 falls back to Bottom, 270 degrees.
  startDeg = kStart[fillOrigin >= 0 && fillOrigin < 4 ? fillOrigin : 0];
  const float sweep = 360.0f * (fillMethod == FillMethod::Radial ? clampedFill() : 1.0f);
  sweepDeg = fillClockwise ? -sweep : sweep;
}

const RichText& Text::runs() const {
  // The fields are public and change without notice, so each call compares them with the last
  // parse. parsedOnce_ forces the first parse even if they equal the cache's initial values.
  if (!parsedOnce_ || parsedRich_ != richText || parsedColor_ != color || parsedFrom_ != text) {
    if (richText) {
      parseRichText(text, color, parsed_);
    } else {
      parsed_.plain = text;
      parsed_.runs.clear();
      if (!text.empty())
        parsed_.runs.push_back(TextRun{0, static_cast<uint32_t>(text.size()), color});
    }
    parsedFrom_ = text;
    parsedColor_ = color;
    parsedRich_ = richText;
    parsedOnce_ = true;
  }
  return parsed_;
}

}  // namespace eng
