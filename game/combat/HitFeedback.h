#pragma once
// Presentation of danger and damage: the red screen edges and warning, the floating damage
// number at the reticle, and a short camera shake.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Camera;
class Image;
class Text;
}  // namespace eng

namespace sr {

class DamageFader : public eng::ComponentT<DamageFader> {
 public:
  static constexpr const char* kTypeName = "DamageFader";

  eng::Ref<eng::Image> damageLeft, damageRight;
  eng::Ref<eng::Text> dangerTxt;
  // The edges' colour before their alpha: white over a red picture, or the red itself when the
  // images are plain.
  std::string edgeTint = "FFFFFF";

  // Edge alpha for a danger counter: 0 at full, 1 at half or below.
  static float EdgeAlpha(int deathCounter, int deathCounterMax);

  void Open();
  void Close();
  void SetFade();
  void ShowDangerTxt();

  void describe(eng::Describer& d) override {
    d.field("damageLeft", damageLeft);
    d.field("damageRight", damageRight);
    d.field("dangerTxt", dangerTxt);
    d.field("edgeTint", edgeTint);
  }

 private:
  void SetEdges(float alpha);
};

class UITextSpam : public eng::ComponentT<UITextSpam> {
 public:
  static constexpr const char* kTypeName = "UITextSpam";
  eng::Ref<eng::Text> txt;

  void FireMe(const std::string& _str, bool _isCrit);
  void KillMe();

  void describe(eng::Describer& d) override {
    d.field("txt", txt);
    d.op("KillMe", &UITextSpam::KillMe);
  }
};

class CamShakeSimple : public eng::ComponentT<CamShakeSimple> {
 public:
  static constexpr const char* kTypeName = "CamShakeSimple";

  eng::vec3 originalCameraPosition{0};
  float shakeAmt = 0;
  eng::Ref<eng::Camera> mainCamera;

  void StartShake();
  void CameraShake();
  void StopShaking();

  void describe(eng::Describer& d) override {
    d.field("originalCameraPosition", originalCameraPosition);
    d.field("shakeAmt", shakeAmt);
    d.field("mainCamera", mainCamera);
    d.op("CameraShake", &CamShakeSimple::CameraShake);
    d.op("StopShaking", &CamShakeSimple::StopShaking);
  }
};

// The auto-aim switch of the city screen.
class AutoAimToggle : public eng::ComponentT<AutoAimToggle> {
 public:
  static constexpr const char* kTypeName = "AutoAimToggle";
  eng::Ref<eng::Image> toggleDot;
  eng::Ref<eng::Image> toggleFill;

  void ToggleAim();
  void SetToggle(float _spd = 0.2f);

  void describe(eng::Describer& d) override {
    d.field("toggleDot", toggleDot);
    d.field("toggleFill", toggleFill);
    d.op("ToggleAim", &AutoAimToggle::ToggleAim);
  }
};

}  // namespace sr
