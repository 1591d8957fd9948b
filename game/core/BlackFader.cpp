/*
 * Runs a fade through black as two tweens on one image, plus a delayed call that hides the fader.
 */
#include "game/core/BlackFader.h"

#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "game/core/Util.h"

namespace sr {

void BlackFader::FadeBlack() {
  object()->setActive(true);
  if (eng::Image* img = black.get()) {
    eng::Tweens& tw = eng::tweens(world());
    eng::Object& o = *img->object();
    tw.cancel(o);
    const eng::Ref<eng::Image> ref(img);
    auto setAlpha = [ref](float a) {
      if (eng::Image* i = ref.get()) i->color = Util::GetColor("000000", a);
    };
    tw.value(o, 0.0f, 1.0f, 0.2f, setAlpha);
    // Waits out the first tween, so both end at 0.4 s, when CloseBlack runs.
    tw.value(o, 1.0f, 0.0f, 0.2f, setAlpha).delay(0.2f);
  }
  invoke("CloseBlack", 0.4f);
}

void BlackFader::CloseBlack() { object()->setActive(false); }

}  // namespace sr
