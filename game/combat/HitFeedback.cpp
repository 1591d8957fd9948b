/*
 * Drives screen feedback in a level: edges that tint and a warning that pulses as deathCounter
 * runs down, texts that pop up and remove themselves, and a short camera shake, plus the switch
 * for the saved auto-aim setting. These effects run on tweens or on calls timed by name, so they
 * outlast the method that starts them. Tween callbacks therefore hold an eng::Ref and test it
 * before touching their object.
 */
#include "game/combat/HitFeedback.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/Util.h"
#include "game/core/gv.h"
#include "game/core/Wiring.h"
#include "game/level/LevelRunner.h"
#include "game/screens/LevelComplete.h"
#include "game/screens/Retry.h"

namespace sr {

// --- DamageFader ---

float DamageFader::EdgeAlpha(int deathCounter, int deathCounterMax) {
  // Alpha is 0 at a full counter and reaches 1 at half. With a maximum of 10, a counter of 10
  // gives 0, 8 gives 0.4, and 5 or less gives 1. The maximum has to be above 0, as half of it is
  // the divisor.
  const float half = static_cast<float>(deathCounterMax) * 0.5f;
  const float t = (static_cast<float>(deathCounter) - half) / half;
  return 1.0f - std::max(t, 0.0f);
}

void DamageFader::SetEdges(float alpha) {
  const eng::vec4 c = Util::GetColor(edgeTint, alpha);
  if (damageLeft) damageLeft->color = c;
  if (damageRight) damageRight->color = c;
}

void DamageFader::Open() {
  if (dangerTxt) dangerTxt->object()->setActive(false);
  object()->setActive(true);
  SetEdges(0);
}

void DamageFader::Close() {
  SetEdges(0);
  if (dangerTxt) {
    dangerTxt->object()->setActive(false);
    eng::tweens(world()).cancel(*dangerTxt->object());
  }
  object()->setActive(false);
}

void DamageFader::SetFade() {
  // Once the level-complete screen is up the effect closes itself, so a late update can't tint
  // that screen.
  if (LevelComplete* lc = Need(&Core::levelComplete, "core.levelComplete"); lc && lc->object()->activeSelf()) {
    Close();
    return;
  }
  object()->setActive(true);
  LevelRunner* lr = Need(&Core::levelRunner, "core.levelRunner");
  if (!lr) return;
  const float alpha = EdgeAlpha(lr->deathCounter, lr->deathCounterMax);
  SetEdges(alpha);
  // With a maximum of 10, a counter of 8 (alpha 0.4) keeps the warning hidden and 6 (alpha 0.8)
  // shows it.
  if (alpha > 0.6f) {
    ShowDangerTxt();
  } else if (dangerTxt) {
    dangerTxt->object()->setActive(false);
  }
}

void DamageFader::ShowDangerTxt() {
  // An active text counts as already pulsing, so repeated calls don't stack tweens on it.
  if (!dangerTxt || dangerTxt->object()->activeSelf()) return;
  dangerTxt->object()->setActive(true);
  eng::Ref<eng::Text> t = dangerTxt;
  eng::tweens(world())
      .value(*dangerTxt->object(), 1.0f, 0.2f, 0.3f,
             [t](float a) {
               if (eng::Text* x = t.get()) x->color = Util::GetColor("FF0000", a);
             })
      .pingPong(0);
}

// --- UITextSpam ---

void UITextSpam::FireMe(const std::string& _str, bool _isCrit) {
  eng::Object* o = object();
  o->setActive(true);
  if (txt) txt->text = _str;
  o->setLocalEulerAngles({0, 0, eng::random().range(-13.0f, 13.0f)});
  float startScale = 2.0f, settle = 1.2f;
  if (_isCrit) {
    if (txt) txt->color = Util::GetColor("FF6E97");
    startScale = 3.0f;
    settle = 1.5f;
  }
  eng::Tweens& tw = eng::tweens(world());
  o->setLocalScale(startScale);
  tw.scale(*o, settle, 0.3f).ease(eng::Ease::OutQuad);
  eng::Ref<UITextSpam> self(this);
  // The shrink runs from 1.0 s to 1.2 s, ending just after the 1.19 s rise, and its completion
  // destroys the object.
  tw.scale(*o, eng::vec3(0), 0.2f).ease(eng::Ease::InQuad).delay(1.0f).onComplete([self] {
    if (UITextSpam* s = self.get()) s->KillMe();
  });
  tw.moveBy(*o, eng::Axis::Y, 200.0f, 1.19f);
}

void UITextSpam::KillMe() { world().destroy(object()); }

// --- CamShakeSimple ---

void CamShakeSimple::StartShake() {
  // One nudge per 0.01 s for 0.1 s makes about ten in all.
  shakeAmt = 0.1f;
  invokeRepeating("CameraShake", 0, 0.01f);
  invoke("StopShaking", 0.1f);
}

void CamShakeSimple::CameraShake() {
  // shakeAmt just switches the nudges on; their size is the fixed 0.01 below. They add up, so the
  // camera drifts until StopShaking.
  if (shakeAmt <= 0 || !mainCamera) return;
  eng::Object* cam = mainCamera->object();
  cam->setPosition(cam->position() +
                   eng::vec3(eng::random().range(-0.01f, 0.01f), eng::random().range(-0.01f, 0.01f), 0));
}

void CamShakeSimple::StopShaking() {
  // The repeat is cancelled before the camera is put back. originalCameraPosition has to hold the
  // resting place by then.
  cancelInvoke("CameraShake");
  if (mainCamera) mainCamera->object()->setPosition(originalCameraPosition);
}

// --- AutoAimToggle ---

void AutoAimToggle::ToggleAim() {
  SaveData& s = pd::saveData();
  // The setting flips before SetToggle runs, because SetToggle reads it to choose its direction.
  s.autoAim = s.autoAim == 1 ? 0 : 1;
  SetToggle(0.2f);
}

void AutoAimToggle::SetToggle(float _spd) {
  if (!toggleDot || !toggleFill) return;
  eng::Tweens& tw = eng::tweens(world());
  tw.cancel(*toggleDot->object());
  tw.cancel(*toggleFill->object());
  const bool on = pd::saveData().autoAim == 1;
  eng::Ref<eng::Image> fill = toggleFill, dot = toggleDot;
  // Fill and colour start from the opposite state, so a call without a flip still plays the change
  // into the current one. When on, the fill runs from 0 to 1 and the dot slides to x = 0.0245.
  tw.value(*toggleFill->object(), on ? 0.0f : 1.0f, on ? 1.0f : 0.0f, _spd,
           [fill](float v) {
             if (eng::Image* i = fill.get()) i->fillAmount = v;
           })
      .ease(eng::Ease::InOutQuad);
  const eng::vec4 off = Util::GetColor("B5B5B5"), lit = Util::GetColor("53FF00");
  tw.value(*toggleDot->object(), on ? off : lit, on ? lit : off, _spd,
           eng::TweenCallback([dot](const eng::vec4& c) {
             if (eng::Image* i = dot.get()) i->color = c;
           }))
      .ease(eng::Ease::InOutQuad);
  tw.move(*toggleDot->object(), eng::Axis::X, on ? 0.0245f : -0.0245f, _spd).ease(eng::Ease::InOutQuad);
}

}  // namespace sr
