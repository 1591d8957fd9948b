/*
 * Plays one announcement as a set of tweens started together with different delays: the band
 * unfolds, the text lines cross it, the band folds up and the object is switched off. ShowBanner
 * sets everything up in one call, and a second call restarts the show because old tweens are
 * cancelled first. The end of the band's closing tween is what leads to Finish.
 */
#include "game/screens/BannerDisplay.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/core/Util.h"

namespace sr {

using eng::Axis;
using eng::Ease;

namespace {
struct Style {
  const char* main;
  const char* border;
  const char* text;
};
constexpr Style kStyles[] = {
    {"FFFFFF", "FF9000", "000000"},
    {"B0000C", "650003", "FFFFFF"},
    {"0031B0", "08F5EF", "FFFFFF"},
};

// A line slides in from the right after `in` s and out to the left after `out` s.
void FlyLine(eng::Tweens& tw, eng::Object& line, float in, float out) {
  // Tweens left from an earlier banner would otherwise still pull the line to the left.
  tw.cancel(line);
  eng::vec3 p = line.localPosition();
  p.x = 0.4f;
  line.setLocalPosition(p);
  tw.move(line, Axis::X, 0.0f, 0.5f).delay(in).ease(Ease::OutQuad);
  tw.move(line, Axis::X, -0.4f, 0.5f).delay(out).ease(Ease::InQuad);
}
}  // namespace

void BannerDisplay::ShowBanner(const std::string& _txt, int _type, const std::string& _txt2) {
  object()->setActive(true);
  if (txt) txt->text = _txt;
  if (txt2) txt2->text = _txt2;
  eng::Tweens& tw = eng::tweens(world());
  if (bkgd) {
    tw.cancel(*bkgd);
    eng::vec3 s = bkgd->localScale();
    s.y = 0;
    bkgd->setLocalScale(s);
    tw.scale(*bkgd, Axis::Y, 1.0f, 0.3f).ease(Ease::OutQuad);
    // Folding starts at 2.4 s and takes 0.3 s, so Finish runs about 2.7 s after the call.
    tw.scale(*bkgd, Axis::Y, 0.0f, 0.3f).delay(2.4f).ease(Ease::InQuad).onComplete([this] { Finish(); });
  }
  if (txt) FlyLine(tw, *txt->object(), 0.2f, 2.2f);
  if (txt2) FlyLine(tw, *txt2->object(), 0.4f, 2.4f);
  if (txt) {
    eng::vec3 p = txt->object()->localPosition();
    // Set after FlyLine and through the current position, so the starting x of 0.4 is kept.
    p.y = _txt2.empty() ? kOneLineY : kTwoLineY;
    txt->object()->setLocalPosition(p);
  }
  // Another type still plays the banner, in the colours it already has.
  if (_type < 0 || _type > 2) return;
  const Style& st = kStyles[_type];
  if (mainImage) mainImage->color = Util::GetColor(st.main, 1);
  if (borderImage) borderImage->color = Util::GetColor(st.border, 1);
  if (txt) txt->color = Util::GetColor(st.text, 1);
}

void BannerDisplay::Finish() { object()->setActive(false); }

void BannerDisplay::describe(eng::Describer& d) {
  d.field("txt", txt);
  d.field("txt2", txt2);
  d.field("bkgd", bkgd);
  d.field("borderImage", borderImage);
  d.field("mainImage", mainImage);
  d.op("Finish", &BannerDisplay::Finish);
}

}  // namespace sr
