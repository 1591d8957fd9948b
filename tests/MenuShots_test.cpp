// Pictures of the armoury's and the live safe house's screens, for looking at them: drawn in a
// window (Xvfb will do) when SR_SHOTS_DIR names a folder, skipped otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "game/armoury/GunList.h"
#include "game/armoury/GunsMenu.h"
#include "game/armoury/VehicleMenu.h"
#include "game/level/LevelManager.h"
#include "game/safehouse/SafeHouseLiveUI.h"
#include "game/screens/OfferPopup.h"
#include "tests/CoreTestSupport.h"

#ifdef SR_HAVE_SDL
#include "platform/sdl/GameServices.h"
#include "platform/sdl/Window.h"
#endif

namespace sr {
namespace {

// Draws one menu per test into a PNG. Each test hands Shoot a picture name and a callback. Shoot
// writes a well-filled save, runs the scene in a window and calls the callback once the scene is
// running, so the callback can use core_ and change the live save just before its screen opens.
class MenuShots : public test::SceneFixture {
 protected:
  void Shoot(const std::string& name, const std::function<void()>& open, int frames = 90) {
#ifdef SR_HAVE_SDL
    const char* dir = std::getenv("SR_SHOTS_DIR");
    // The skip returns from Shoot alone, so a test should do nothing after calling it.
    if (!dir) GTEST_SKIP() << "set SR_SHOTS_DIR to draw the screens";
    SaveData& s = pd::saveData();
    s.firstOpen = false;
    s.gold = 2600;
    s.gunStatus = {1, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    s.currentGun = 3;
    const char* people[] = {"RunningMan", "RunningWoman", "RunningGirl", "RunningKid", "RunningKidDog",
                            "RunningWomanBaby", "RunningDog"};
    // Both lists grow together, so entry i of one goes with entry i of the other: i = 8 gives
    // RunningWoman and job 8. With 25 entries, the first four names come four times and the other
    // three three times.
    for (int i = 0; i < 25; ++i) {
      s.safeHousePeople.emplace_back(people[i % 7]);
      s.jobsTracker.push_back(i % 10);
    }
    WriteSave(s);
    platform::WindowOptions wo;
    // The name is also compared below to decide whether the street is cleared, so renaming an
    // offer picture changes what is behind it.
    wo.screenshotFile = std::string(dir) + "/" + name + ".png";
    wo.screenshotFrames = frames;
    wo.audio = false;
    wo.onStart = [](platform::Frontend& f) { platform::attachWindowServices(f); };
    int frame = 0;
    wo.onFrame = [&](eng::World&, float) {
      // Opens on the third call only; the counter keeps rising, so later frames return here.
      if (++frame != 3) return;
      // The city map clears the street before its menus open.
      if (name != "offer" && name != "offer_post") core_->levelManager->ClearLevel();
      open();
    };
    ASSERT_EQ(platform::runWindowed(world_, wo), 0);
#else
    (void)name;
    (void)open;
    (void)frames;
    GTEST_SKIP() << "no window in this build";
#endif
  }
};

TEST_F(MenuShots, SafeHouse) {
  Shoot("safehouse", [this] {
    pd::saveData().cashBoxCash = 35;
    core_->safeHouseLive->Open();
  }, 240);
}
TEST_F(MenuShots, SafeHouseDoubleSpeedAndSalaries) {
  // 60 * 21 is 1260 frames, 21 seconds at 60 frames per second.
  Shoot("safehouse_double", [this] {
    pd::saveData().cashBoxCash = 20;
    core_->safeHouseLive->Open();
    core_->safeHouseLive->GiveReward();
  }, 60 * 21);
}
TEST_F(MenuShots, VehiclesMenuAfterThePurchase) {
  Shoot("vehicles_bought", [this] {
    core_->OpenVehicleMenu();
    core_->vehicleMenu->PurchaseVehicle();
  });
}
TEST_F(MenuShots, OfferAfterTheLevel) {
  Shoot("offer_post", [this] {
    // Set before Open, so the offer opens with this gun already chosen.
    gv::tempOfferGunID = GunList::kLaserID;
    core_->offer->Open(false);
  }, 180);
}
TEST_F(MenuShots, GunsMenu) {
  Shoot("guns", [this] { core_->OpenGunMenu(); });
}
TEST_F(MenuShots, VehiclesMenu) {
  Shoot("vehicles", [this] { core_->OpenVehicleMenu(); });
}
TEST_F(MenuShots, Offer) {
  Shoot("offer", [this] {
    pd::saveData().offeredCount = 999;
    core_->offer->Open(true);
  });
}

}  // namespace
}  // namespace sr
