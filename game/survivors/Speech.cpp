/*
 * Shows three kinds of talk, each by scaling an object up from zero with a tween. EndSpeech picks
 * its line from the loaded survivor's template name and also seats the survivor; MessageManager
 * thins out requests and clones a text that animates and destroys itself; Speech reuses one bubble
 * for any text and icon.
 */
#include "game/survivors/Speech.h"

#include <array>
#include <utility>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/core/gv.h"
#include "game/core/Core.h"
#include "game/core/Wiring.h"
#include "game/level/LevelRunner.h"
#include "game/survivors/RunningMan.h"

namespace sr {

using eng::Ease;
using eng::vec3;

// The match is exact and case-sensitive. The result views static text, so it stays valid after the
// call.
std::string_view EndSpeech::LineFor(std::string_view t) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kLines{{
      {"RunningMan", "COME WITH ME IF YOU WANT TO LIVE!"},
      {"RunningWoman", "IT'S NOW OR NEVER!"},
      {"RunningGirl", "SAFE AND SOUND!"},
      {"RunningKid", "GRAB MY HAND KID!"},
      {"RunningKidDog", "JUMP IN NOW!"},
      {"RunningWomanBaby", "YOU ARE SAFE NOW!"},
      {"RunningDog", "COME ON BOY!"},
  }};
  for (const auto& [name, line] : kLines)
    if (name == t) return line;
  return {};
}

void EndSpeech::Open() {
  object()->setActive(true);
  if (speechBub) {
    speechBub->setLocalScale(0.0f);
    eng::tweens(world()).scale(*speechBub, 0.95f, 0.3f).ease(Ease::OutBack);
  }
  if (speechTxt) speechTxt->text = std::string(LineFor(gv::runnerLoadPath));
  if (LevelRunner* level = Need(&Core::levelRunner, "core.levelRunner"))
    if (RunningMan* seated = level->sittingMan.get()) seated->SetSitting();
}

void EndSpeech::Close() {
  if (speechBub) eng::tweens(world()).scale(*speechBub, 0.0f, 0.3f).ease(Ease::OutBack);
  // Waits as long as the shrink takes; deactivating the object at once would hide the animation.
  invoke("FinishClose", 0.3f);
}

void EndSpeech::FinishClose() { object()->setActive(false); }

void EndSpeech::Pulse() {
  cancelInvoke("Pulse");
  invoke("Pulse", 1.5f);
}
void EndSpeech::KillPulse() { cancelInvoke("Pulse"); }

MessageSpawn* MessageManager::SendMsg(const std::string& _str, bool _isRandom, bool) {
  // The counter is shared by all callers: it goes 0, 1, 2, and the request that finds 2 is shown.
  if (messageSpacer < 2) {
    ++messageSpacer;
    return nullptr;
  }
  // Reset before the template check, so a missing template still uses up the turn.
  messageSpacer = 0;
  if (!textRef) return nullptr;
  eng::Object& ref = *textRef->object();
  eng::Object* copy = world().clone(ref, ref.parent());
  copy->setActive(true);
  copy->setLocalScale(ref.localScale());
  copy->setLocalEulerAngles(ref.localEulerAngles());
  copy->setLocalPosition(ref.localPosition());
  auto* msg = copy->get<MessageSpawn>();
  if (!msg) return nullptr;
  if (_isRandom && !encourageStrings.empty())
    msg->SetStr(encourageStrings[static_cast<size_t>(
        eng::random().range(0, static_cast<int32_t>(encourageStrings.size())))]);
  else
    msg->SetStr(_str);
  msg->Fire();
  return msg;
}

void MessageSpawn::Fire() {
  eng::Object& o = *object();
  auto& rng = eng::random();
  auto& tw = eng::tweens(world());
  o.setActive(true);
  o.setLocalScale(0.0f);
  const float big = 0.01000001f;
  // Draws 0 to 10 out of 0 to 99 give the full size, about 11 in 100; the others get three
  // quarters of it, about 0.0075.
  const float size = rng.range(0, 100) <= 10 ? big : 0.75f * big;
  tw.scale(o, size, 0.3f).ease(Ease::OutBack);
  const float g = static_cast<float>(rng.range(-15, 15));
  // The text swings through its upright position: with g at 10 it turns from -10 to 10 degrees.
  o.setLocalEulerAngles(vec3(0, 0, -g));
  tw.rotate(o, vec3(0, 0, g), 0.3f);
  tw.move(o, eng::Axis::Y, 0.424f, 1.8f).ease(Ease::OutQuad);
  // Only x is replaced here; the rise above is a tween on the Y axis alone, so the sideways offset
  // survives it.
  vec3 p = o.localPosition();
  p.x = rng.range(-0.09f, 0.09f);
  o.setLocalPosition(p);
  if (!_colors.empty() && _txt)
    _txt->color = _colors[static_cast<size_t>(rng.range(0, static_cast<int32_t>(_colors.size())))];
  tw.scale(o, 0.0f, 0.3f).ease(Ease::InBack).delay(1.2f);
  // The shrink ends at 1.5 s, so the object is gone just after it vanishes and before the 1.8 s
  // rise is complete.
  invoke("FinishKill", 1.6f);
}

void MessageSpawn::FinishKill() { world().destroy(object()); }

void Speech::ShowBubble(const std::string& _str, int _icon) {
  if (bubTxt) bubTxt->text = _str;
  if (container) {
    container->setLocalScale(0.0f);
    eng::tweens(world()).scale(*container, 1.0f, 0.3f).ease(Ease::OutBack);
  }
  // An index outside the row, such as -1, hides every icon.
  for (size_t i = 0; i < speechIcons.size(); ++i)
    if (speechIcons[i]) speechIcons[i]->setActive(static_cast<int>(i) == _icon);
}

void Speech::CloseBubble(float _spd) {
  if (container) eng::tweens(world()).scale(*container, 0.0f, _spd).ease(Ease::InBack);
}

}  // namespace sr
