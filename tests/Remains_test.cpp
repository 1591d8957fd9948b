// Remains and entrances: bodies pinned then carried by the street, the hanging zombies' drop,
// the window and wave entrances, and the vehicle's wheels.
#include "LevelTestSupport.h"
#include "game/armoury/Vehicle.h"
#include "game/enemies/ChunkSticker.h"
#include "game/enemies/ZombieCar.h"
#include "game/level/Runner_SceneManager.h"

namespace sr::test {
namespace {

class Remains : public LevelFixture {};

TEST_F(Remains, ADeadBodyIsPinnedForFiveStepsThenRidesItsChunk) {
  StartWith(Detail(0, 3));
  Zombie& z = *Runner().zombies[0];
  Kill(z);
  auto* cs = z.object()->get<ChunkSticker>();
  ASSERT_TRUE(cs->enabled());
  const eng::vec3 at = cs->savedPreChunkPos;
  // Held where it fell at each physics step (the street may move it a frame's worth between).
  const float frameTravel = 20.0f * 0.02f + 1e-3f;
  for (int step = 0; step < 5; ++step) {
    world_.frame(0.02f);
    EXPECT_LE(glm::length(z.object()->position() - at), frameTravel) << step;
  }
  EXPECT_EQ(cs->postPositionSetCount, 5);
  Seconds(0.3);
  // On a chunk now, and carried down the street with it.
  ASSERT_NE(z.object()->parent(), nullptr);
  EXPECT_NE(z.object()->parent()->get<Runner_Chunk>(), nullptr);
  EXPECT_GT(z.object()->position().z, at.z + 3.0f);
}

TEST_F(Remains, AFlyerShotInTheAirSticksToTheChunkUnderItAndDropsToTheRoad) {
  pd::saveData().autoAim = 0;
  StartWith(Detail(5, 1));  // one bat
  Seconds(1.6);             // its fly-in is over
  Zombie& bat = *Runner().zombies[0];
  ASSERT_TRUE(bat.myType->isFlying);
  bat.isFake = true;  // hovers where it is put
  bat.object()->setLocalPosition({-15.0f, -4.1f, 0.0f});
  Frames(1);
  // Shot through the gun.
  const eng::vec2 finger = DragReticleTo(ScreenPointOn(*bat.rig->find("hips/spine/chest")));
  for (int i = 0; i < 60 && !bat.isDestroyed; ++i) Frames(1);
  world_.system<eng::UiInput>().pointerUp(0, finger);
  ASSERT_TRUE(bat.isDestroyed);
  Seconds(0.6);  // pinned for five steps, then the 0.3 s drop
  ASSERT_NE(bat.object()->parent(), nullptr);
  EXPECT_NE(bat.object()->parent()->get<Runner_Chunk>(), nullptr);
  EXPECT_NEAR(bat.object()->localPosition().y, -1.94f, 1e-3f);
  EXPECT_NEAR(bat.object()->position().y, Runner().zombieHolder->transformPoint({0, -5.5f, 0}).y, 0.01f);
}

TEST_F(Remains, HangingZombiesDropAndWalk) {
  StartWith(Detail(0, 1, 0, 0, 4), 3);
  LevelRunner& lr = Runner();
  Kill(*lr.zombies[0]);  // the street is clear: three groups of four come
  EXPECT_EQ(lr.aliveZombies, 12);
  Seconds(0.1);
  ASSERT_EQ(lr.hangers.size(), 1u);
  ZombieHangers& h = *lr.hangers[0];
  Zombie& first = *h.hangers[0];
  EXPECT_TRUE(first.isStationary);
  EXPECT_NEAR(first.armLeft->localEulerAngles().x, 58.098f, 1e-3);
  EXPECT_GT(first.object()->position().y, -3.0f);  // up at the beam
  Seconds(2.5);  // dropping starts at 1 s, within 1 s more, then 0.31 s to walk
  EXPECT_FALSE(first.isStationary);
  EXPECT_EQ(first.object()->parent(), lr.zombieHolder.get());
  EXPECT_NEAR(first.object()->position().y, -5.44f, 0.01f);
  const float x = first.object()->localPosition().x;
  Seconds(1);
  EXPECT_GT(first.object()->localPosition().x, x);
  Seconds(5);
  EXPECT_EQ(lr.hangers.size(), 3u);
  EXPECT_EQ(lr.zombies.size(), 1u + 12u);
}

TEST_F(Remains, WindowZombiesJumpDownIntoTheStreet) {
  StartWith(Detail(0, 1, 0, 0, 3), 3);
  LevelRunner& lr = Runner();
  Kill(*lr.zombies[0]);
  EXPECT_EQ(lr.aliveZombies, 10);
  EXPECT_EQ(lr.Kind()._path, "ghoul");  // the cached tuning now sends ghouls
  Seconds(1.05);
  ASSERT_EQ(lr.zombies.size(), 2u);
  Zombie& z = *lr.zombies[1];
  // On its way down from a window at the side of the street.
  EXPECT_GT(z.object()->localPosition().y, -5.4f);
  EXPECT_GT(std::abs(z.object()->localPosition().z), 3.0f);
  EXPECT_TRUE(z.waveMode);
  Seconds(0.4);
  EXPECT_FALSE(z.waveMode);
  EXPECT_NEAR(z.object()->localPosition().y, -5.5f, 0.05f);
  Seconds(2);
  EXPECT_EQ(lr.zombies.size(), 11u);
}

TEST_F(Remains, WaveZombiesRideTheStreetAwayThenComeRunning) {
  StartWith(Detail(0, 1, 0, 0, 1), 3);
  LevelRunner& lr = Runner();
  Kill(*lr.zombies[0]);
  EXPECT_EQ(lr.aliveZombies, 8);
  Seconds(1.1);
  ASSERT_GE(lr.zombies.size(), 2u);
  Zombie& z = *lr.zombies[1];
  EXPECT_TRUE(z.waveMode);
  const float startX = -z.object()->position().z;
  Seconds(1.0);
  // Carried down the street by the chunk it stands on.
  EXPECT_LT(-z.object()->position().z, startX - 10.0f);
  Seconds(3.5);
  EXPECT_FALSE(z.waveMode);
  const float x = z.object()->localPosition().x;
  Seconds(1);
  EXPECT_GT(z.object()->localPosition().x, x);  // walking back towards the vehicle
}

TEST_F(Remains, AStoppedWheelRunsDown) {
  StartWith(Detail(0, 1));
  VehicleBase& v = *Runner().tractor->currentVehicle;
  ASSERT_EQ(v.wheels.size(), 4u);
  Wheel& wheel = *v.wheels[0];
  EXPECT_TRUE(wheel.isMoving);
  Runner().tractor->StopMoving();
  EXPECT_FALSE(Runner().tractor->isInvoking("ShakeTractor"));
  Frames(100);
  EXPECT_NEAR(wheel.moveAmt, 10 - 100 * 0.045f, 1e-3);
  Frames(200);
  EXPECT_EQ(wheel.moveAmt, 0);
}

}  // namespace
}  // namespace sr::test
