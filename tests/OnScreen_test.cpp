// What the player sees of the street level through the street camera: the horizon, the gun in
// the player's hands and the level's own panel.
#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiInput.h"

namespace sr::test {
namespace {

class OnScreen : public LevelFixture {
 protected:
  void SetUp() override {
    eng::Camera::setScreenSize(1080, 2340);
    LevelFixture::SetUp();
  }
  eng::Camera& Cam() { return *core_->mainCamera; }
  eng::vec3 Screen(const eng::vec3& world) { return Cam().worldToScreenPoint(world); }
  static bool OnTheScreen(const eng::vec3& p) {
    const eng::vec2 s = eng::Camera::screenSize();
    return p.z > 0 && p.x >= 0 && p.x <= s.x && p.y >= 0 && p.y <= s.y;
  }
  // The grenade button's rectangle in screen pixels (its canvas is an overlay).
  void ButtonRect(eng::vec2& lo, eng::vec2& hi) {
    eng::Object* b = core_->bombButton.get();
    const eng::UiRect* r = b->get<eng::UiRect>();
    const glm::mat4 m = b->localToWorld();
    const eng::vec4 a = m * eng::vec4(r->rectMin(), 0, 1), c = m * eng::vec4(r->rectMax(), 0, 1);
    lo = glm::min(eng::vec2(a), eng::vec2(c));
    hi = glm::max(eng::vec2(a), eng::vec2(c));
  }
};

TEST_F(OnScreen, TheSkyBehindTheMountainsIsTheFogColour) {
  StartAt(3);
  const eng::vec4 fog = world_.system<eng::RenderSettings>().fogColor;
  EXPECT_EQ(Cam().backgroundColor, fog) << "the horizon melts into the fog";
}

TEST_F(OnScreen, EveryGunShowsAboveThePlayersHeadAndClearOfTheGrenadeButton) {
  StartAt(3);
  Frames(30);  // the gun has turned to the aim marker
  LevelRunner& lr = Runner();
  ASSERT_TRUE(lr.gun && lr.gun->lineLooker && lr.mainChar0 && core_->bombButton);
  eng::Object* player = lr.mainChar0.get();
  // The top of the cap, and its edges either side as the camera sees them.
  const eng::vec3 headTop = Screen(player->position() + player->up() * 2.0f);
  eng::vec2 lo, hi;
  ButtonRect(lo, hi);
  for (int id = 0; id < 13; ++id) {
    SCOPED_TRACE("gun " + std::to_string(id));
    pd::saveData().currentGun = id;
    lr.gun->SetGunType();
    Frames(2);
    // The grip (the gun's origin) and the sight at its muzzle end.
    for (const eng::vec3& part : {lr.gun->object()->position(), lr.gun->lineLooker->position()}) {
      const eng::vec3 p = Screen(part);
      EXPECT_TRUE(OnTheScreen(p));
      EXPECT_GT(p.y, headTop.y) << "the gun is drawn above the player's head, not behind it";
      EXPECT_FALSE(p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y) << "under the grenade button";
    }
  }
}

TEST_F(OnScreen, TheGrenadeChargeStaysWithTheLevelWhenTheCameraLeaves) {
  StartAt(3);
  Grenade& g = *Runner().grenadeExplode;
  ASSERT_TRUE(g.bombBkgd && g.bombTxt);
  // How tall the charge's round background looks, in screen pixels.
  auto apparentHeight = [&] {
    eng::Object* b = g.bombBkgd.get();
    const float h = b->get<eng::UiRect>()->size().y * b->lossyScale().y;
    return glm::length(eng::vec2(Screen(b->position() + b->up() * h)) - eng::vec2(Screen(b->position())));
  };
  EXPECT_TRUE(OnTheScreen(Screen(g.bombTxt->position()))) << "seen from the street camera";
  EXPECT_GT(apparentHeight(), 150.0f) << "a button-sized charge";
  const eng::vec3 streetPlace = g.bombTxt->position();
  // The level complete camera pose: the level, and its panel with it, are 20 m away.
  core_->cameraMover->setLocalPosition({-20.6f, 2.1f, -8.7f});
  core_->cameraMover->setLocalEulerAngles({3.048f, 172.601f, 14.546f});
  Frames(2);
  EXPECT_EQ(g.bombTxt->position(), streetPlace) << "the panel does not follow the camera";
  EXPECT_LT(apparentHeight(), 12.0f) << "a speck in the distance, not a button over the screen";
  // Turned away from the street, as the screens between levels are, it is out of the picture.
  core_->cameraMover->setLocalEulerAngles({0.0f, -90.0f, 0.0f});
  Frames(2);
  EXPECT_FALSE(OnTheScreen(Screen(g.bombTxt->position())));
}

}  // namespace
}  // namespace sr::test
