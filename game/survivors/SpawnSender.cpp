/*
 * Flies one icon in two legs, a random scatter and then a run to the target, and chains the rest
 * through tween callbacks: arrival calls GiveNumber, and the end of the number's shrink calls
 * DestroyMe. The target and mode must be set before SendMe, which reads them once.
 */
#include "game/survivors/SpawnSender.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/core/Util.h"

namespace sr {

using eng::Ease;
using eng::vec3;

namespace {
void SendMeTint(SpawnSender& s, const char* hex) {
  const eng::vec4 c = Util::GetColor(hex, 1);
  if (s.mainImage) s.mainImage->color = c;
  if (s.numberSpawn) s.numberSpawn->color = c;
}

}  // namespace

void SpawnSender::SendMe() {
  if (_mod == 1) SendMeTint(*this, "FF0017");
  else if (_mod == 0) SendMeTint(*this, "00ACFF");
  eng::Object& me = *object();
  me.setActive(true);
  if (numberSpawn) numberSpawn->object()->setActive(false);

  auto& rnd = eng::random();
  const vec3 at = me.localPosition();
  const float rx = rnd.range(-150.0f, 150.0f);
  const float ry = static_cast<float>(rnd.range(-150, 150));
  auto& tw = eng::tweens(world());
  tw.move(me, vec3(at.x + rx, at.y + ry, 0), 0.29f).ease(Ease::OutQuad);
  const float dx = rnd.range(-150.0f, 150.0f);
  const float dy = static_cast<float>(rnd.range(-50, 50));
  SpawnSender* self = this;
  // The second leg waits 0.3 s, just past the 0.29 s scatter, so the two moves do not overlap;
  // arrival is at 0.7 s.
  tw.move(me, vec3(_dest.x + dx, _dest.y + dy, 0), 0.4f)
      .ease(Ease::InQuad)
      .delay(0.3f)
      .onComplete([self] { self->GiveNumber(); });
}

void SpawnSender::GiveNumber() {
  if (bkgdImage) bkgdImage->object()->setActive(false);
  if (mainImage) mainImage->object()->setActive(false);
  Util::Vibrate(HapticType::LightImpact);
  // With no number there is no tween to end the icon's life, so it is removed here.
  if (!numberSpawn) {
    DestroyMe();
    return;
  }
  eng::Object& n = *numberSpawn->object();
  n.setActive(true);
  auto& tw = eng::tweens(world());
  tw.move(n, eng::Axis::Y, 50.0f, 0.5f);
  SpawnSender* self = this;
  // The shrink runs from 0.3 s to 0.5 s and so ends together with the rise.
  tw.scale(n, vec3(0), 0.2f).delay(0.3f).onComplete([self] { self->DestroyMe(); });
}

void SpawnSender::DestroyMe() { world().destroy(object()); }

}  // namespace sr
