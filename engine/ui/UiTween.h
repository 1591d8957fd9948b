#pragma once
// Colour and fill tweens for UI widgets, as value tweens owned by the widget's object, so
// cancelling that object's tweens stops them. Without a from, they start from the value at the
// call. The handle sets ease, delay, loops and on-complete as for any tween.
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"

namespace eng {

TweenHandle tweenColor(Graphic& g, const vec4& to, float duration);
TweenHandle tweenColor(Graphic& g, const vec4& from, const vec4& to, float duration);
// Alpha only; the colour's other channels are left to whatever else sets them.
TweenHandle tweenAlpha(Graphic& g, float to, float duration);
TweenHandle tweenFill(Image& img, float to, float duration);
TweenHandle tweenFill(Image& img, float from, float to, float duration);

}  // namespace eng
