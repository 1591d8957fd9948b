/*
 * Starts tweens that write one property of a graphic as they run. Each call hands the world's
 * tween service an owner object, a range, a duration and a setter. The setter holds a Ref, so if
 * the graphic is gone while the tween still runs, its steps do nothing.
 */
#include "engine/ui/UiTween.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace eng {

// The starting colour is read now, at the call, not when the first step runs.
TweenHandle tweenColor(Graphic& g, const vec4& to, float duration) {
  return tweenColor(g, g.color, to, duration);
}

TweenHandle tweenColor(Graphic& g, const vec4& from, const vec4& to, float duration) {
  return tweens(g.world()).value(*g.object(), from, to, duration,
                                 [r = Ref<Graphic>(&g)](const vec4& v) {
                                   if (Graphic* p = r.get()) p->color = v;
                                 });
}

// Writes alpha alone, so colour changes made elsewhere during the fade survive. A tweenColor on
// the same graphic also writes alpha, and the later write in a frame wins.
TweenHandle tweenAlpha(Graphic& g, float to, float duration) {
  return tweens(g.world()).value(*g.object(), g.color.a, to, duration,
                                 [r = Ref<Graphic>(&g)](float a) {
                                   if (Graphic* p = r.get()) p->color.a = a;
                                 });
}

TweenHandle tweenFill(Image& img, float to, float duration) {
  return tweenFill(img, img.fillAmount, to, duration);
}

TweenHandle tweenFill(Image& img, float from, float to, float duration) {
  return tweens(img.world()).value(*img.object(), from, to, duration,
                                   [r = Ref<Image>(&img)](float f) {
                                     if (Image* p = r.get()) p->fillAmount = f;
                                   });
}

}  // namespace eng
