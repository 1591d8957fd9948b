/*
 * Builds survivor templates in a real world, steps it in fixed 1/60 s frames and checks the
 * figures that result. One test walks the whole kind list and holds each figure to the same
 * contract, with the dog, the baby carrier and the kid with a pet as the exceptions. The others
 * play each listed state on one figure, and compare a running figure with a seated one from the
 * same template. Save data and game globals are shared by the process, so the fixture resets them
 * around each test.
 */
#include "content/survivors/Survivors.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/DataManager.h"
#include "game/core/gv.h"
#include "game/enemies/ChunkSticker.h"
#include "game/survivors/HeadDynamic.h"
#include "game/survivors/RunnerHealth.h"
#include "game/survivors/RunningMan.h"

namespace sr::content {
namespace {

class SurvivorContentTest : public ::testing::Test {
 protected:
  // Registration comes first because the tests instantiate by template name; repeating it per test
  // is harmless. The save is copied before it is blanked, so TearDown can put it back.
  void SetUp() override {
    RegisterSurvivorContent();
    saved_ = pd::saveData();
    pd::saveData() = SaveData{};
    gv::RestoreDefaults();
  }
  void TearDown() override {
    // The world is emptied while the test's own globals and save are still in place, and only then
    // are the old values restored.
    world.clear();
    gv::RestoreDefaults();
    pd::saveData() = saved_;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.frame(1.0f / 60.0f);
  }
  // Triangles drawn now: meshes of objects active in the hierarchy.
  static uint32_t Triangles(const eng::Object& o) {
    std::vector<eng::MeshRenderer*> rs;
    o.getAllInChildren(rs, false);
    uint32_t n = 0;
    for (auto* r : rs)
      if (r->mesh) n += r->mesh->triangleCount();
    return n;
  }
  eng::World world;

 private:
  SaveData saved_;
};

TEST_F(SurvivorContentTest, EveryKindMeetsTheContract) {
  for (std::string_view name : kSurvivorTemplates) {
    SCOPED_TRACE(std::string(name));
    eng::Object* o = world.instantiate(name);
    ASSERT_NE(o, nullptr);
    // The pointer stays in use across the frames below, until the figure is destroyed at the end
    // of the pass.
    auto* rm = o->get<RunningMan>();
    ASSERT_NE(rm, nullptr);
    EXPECT_EQ(rm->savedPath, name);
    EXPECT_FALSE(rm->speech.empty());
    EXPECT_TRUE(rm->speechBubble && rm->speechTxt);
    EXPECT_TRUE(rm->blood);
    ASSERT_NE(o->get<ChunkSticker>(), nullptr);
    EXPECT_FALSE(o->get<ChunkSticker>()->enabled()) << "off until a fall";
    auto* anim = o->get<eng::Animator>();
    ASSERT_NE(anim, nullptr);
    for (std::string_view s : kSurvivorStates) EXPECT_GE(anim->controller()->find(s), 0) << s;
    const bool dog = name == "RunningDog";
    EXPECT_EQ(rm->isDog, dog);
    EXPECT_EQ(static_cast<bool>(rm->head), !dog);
    if (!dog) {
      rm->head->MakeHeads();
      rm->head->MakeHair();
      EXPECT_GE(rm->head->heads.size(), 8u) << "faces 0..7";
      ASSERT_GE(rm->head->hairs.size(), 5u);
      EXPECT_GE(rm->head->hairs[0]->childCount(), 2) << "style 0 has variants";
      EXPECT_GE(rm->head->hairs[4]->childCount(), 2) << "style 4 has variants";
      EXPECT_TRUE(rm->head->googly);
      EXPECT_TRUE(rm->randomizeClothes);
      EXPECT_FALSE(rm->randomClothesColors.empty());
      // A figure wears either a dress or a shirt, and the dress wins if it is set; slot 1 of that
      // mesh is what the matching test below compares.
      eng::Object* top = rm->dress ? rm->dress.get() : rm->shirt.get();
      ASSERT_NE(top, nullptr);
      EXPECT_GE(top->getInChildren<eng::MeshRenderer>(true)->slotCount(), 2) << "clothes in slot 1";
    }
    EXPECT_EQ(rm->isBaby, name == "RunningWomanBaby");
    EXPECT_EQ(static_cast<bool>(rm->babyHead), name == "RunningWomanBaby");
    EXPECT_EQ(static_cast<bool>(rm->pet), name == "RunningKidDog");
    if (rm->pet) {
      auto* pa = rm->pet->get<eng::Animator>();
      ASSERT_NE(pa, nullptr);
      ASSERT_TRUE(rm->petForceSit);
      for (std::string_view s : kPetStates) {
        EXPECT_GE(pa->controller()->find(s), 0) << s;
        EXPECT_GE(rm->petForceSit->find(s), 0) << s;
      }
    }
    // The health bar does not come with the template, so frames must pass before it can be
    // checked; it then exists but stays hidden.
    Run(2);
    ASSERT_TRUE(rm->health) << "health bar made at start";
    EXPECT_FALSE(rm->health->container->activeSelf());
    rm->SetRunning();
    Run(2);
    EXPECT_LE(Triangles(*o), 700u) << "drawn triangles of one figure";
    rm->Fall();
    EXPECT_TRUE(o->get<ChunkSticker>()->enabled());
    world.destroy(o);
  }
}

TEST_F(SurvivorContentTest, EveryStatePlaysAndLeavesTheHeadAlone) {
  eng::Object* o = world.instantiate("RunningWomanBaby");
  auto* rm = o->get<RunningMan>();
  Run(1);
  eng::Object* head = rm->head->object();
  // The rest angles are taken after one frame and compared exactly, so a clip that turns the head
  // even slightly fails.
  const eng::vec3 rest = head->localEulerAngles();
  auto* anim = o->get<eng::Animator>();
  eng::Object* armL = o->find("model/hips/torso/armL");
  for (std::string_view s : kSurvivorStates) {
    anim->playFromStart(s);
    // Forty frames are about 0.67 s: long enough for Jump to have handed over to Sit, while the
    // other states must still be current.
    Run(40);
    EXPECT_EQ(anim->currentState(), s == "Jump" ? std::string_view("Sit") : s) << s;
    EXPECT_EQ(head->localEulerAngles(), rest) << s;
  }
  anim->play("Cheer");
  Run(15);
  EXPECT_LT(armL->localEulerAngles().x, -120.0f) << "arms up to cheer";
}

TEST_F(SurvivorContentTest, RunnerAndSeatedCopyOfATemplateMatch) {
  for (std::string_view name : {"RunningMan", "RunningGirl", "RunningKid"}) {
    // Reset once per pair, not between the two figures, so both draw on the same clothing state.
    gv::ResetClothesSafe();
    auto* runner = world.instantiate(name)->get<RunningMan>();
    auto* seated = world.instantiate(name)->get<RunningMan>();
    runner->SetRunning();
    seated->SetSitting();
    eng::Object* a = runner->dress ? runner->dress.get() : runner->shirt.get();
    eng::Object* b = seated->dress ? seated->dress.get() : seated->shirt.get();
    // Names are compared rather than pointers, so the two figures may hold separate materials.
    EXPECT_EQ(a->getInChildren<eng::MeshRenderer>(true)->sharedMaterials()[1]->name,
              b->getInChildren<eng::MeshRenderer>(true)->sharedMaterials()[1]->name)
        << name;
    EXPECT_EQ(runner->head->randomHair, seated->head->randomHair) << name;
    EXPECT_FLOAT_EQ(seated->object()->localScale().x, 2.5f);
  }
}

}  // namespace
}  // namespace sr::content
