/*
 * Tests a person's looks, timed scenes, health bar, salary label and pet on figures built by
 * Person. Clothes and hair are read back as palette or child indices and compared with the shared
 * gv slots and the saved lists. Those slots outlive a figure, so tests that dress several rounds
 * reset them between rounds. Timed scenes are stepped with Run to moments just before and after a
 * change.
 */
#include "game/survivors/RunningMan.h"

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/screens/ScreenTestSupport.h"
#include "game/screens/SalarySpam.h"
#include "game/survivors/RunnerHealth.h"

namespace sr {
namespace {

using testing::ScreenTest;

class RunningManTest : public ScreenTest {};

// The second figure finds the slots already filled by the first, so its own picks are discarded
// and the random fields agree.
TEST_F(RunningManTest, RunnerAndSeatedCopyDressAlikeUntilTheSlotsAreReset) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    // A new seed each round varies the picks but keeps a failure repeatable.
    eng::random().reseed(seed);
    RunningMan* runner = Person("runner", 6, 3);
    RunningMan* seated = Person("seated", 6, 3);
    runner->defaultHair = 0;
    seated->defaultHair = 0;
    runner->SetRunning();
    seated->SetSitting();
    for (RunningMan* p : {runner, seated}) {
      // Dress and shirt share one colour on a person.
      EXPECT_EQ(Worn(*p, p->dress, 1), Worn(*p, p->shirt, 1));
      EXPECT_EQ(Worn(*p, p->dress, 1), gv::savedClothes0);
      EXPECT_EQ(Worn(*p, p->pants, 0), gv::savedClothes1);
      EXPECT_EQ(ShownChild(*p->head->hairs[0]), gv::savedHairID);
      EXPECT_EQ(Worn(*p, p->dress, 0), -1) << "slot 0 keeps the skin";
    }
    EXPECT_EQ(runner->randomDress, seated->randomDress);
    EXPECT_EQ(runner->randomShirt, seated->randomShirt);
    EXPECT_EQ(runner->randomPants, seated->randomPants);
    EXPECT_EQ(runner->head->randomHair, seated->head->randomHair);
    // Without the reset the next round would inherit these colours and hair, whatever its seed.
    gv::ResetClothesSafe();
    world.clear();
  }
}

TEST_F(RunningManTest, SavedLooksOverrideTheSlotsAndOutOfRangeEntriesAreRandom) {
  SaveData& s = pd::saveData();
  struct Case {
    int32_t dress, pants, hat, hair;
    bool counts;  // all four entries are indices of this template
  };
  const Case cases[] = {
      {2, 3, 1, 2, true},
      {-1, -1, -1, -1, false},
      {4, 99, 7, 3, false},        // palette of 4, hair variants 0..2
      {-7, -2, -1000, -5, false},  // nonsense from a damaged file
  };
  for (const Case& c : cases) {
    // Entry 0 is only a filler; the person below is number 1 and reads the second entry.
    s.safeHousePeopleDress = {0, c.dress};
    s.safeHousePeopleShirt = {0, c.dress};
    s.safeHousePeoplePants = {0, c.pants};
    s.safeHousePeopleHat = {0, c.hat};
    s.safeHousePeopleHair = {0, c.hair};
    gv::ResetClothesSafe();
    RunningMan* p = Person("resident", 4, 3);
    p->SetCharacterDetail(1, 0, 1, true);
    const int dress = Worn(*p, p->dress, 1), pants = Worn(*p, p->pants, 0), hat = Worn(*p, p->hat, 0);
    const int hair = ShownChild(*p->head->hairs[0]);
    // Valid or not, an entry must leave some palette colour and some variant in place.
    ASSERT_GE(dress, 0);
    ASSERT_GE(pants, 0);
    ASSERT_GE(hat, 0);
    ASSERT_GE(hair, 0);
    if (c.counts) {
      EXPECT_EQ(dress, c.dress);
      EXPECT_EQ(pants, c.pants);
      EXPECT_EQ(hat, c.hat);
      EXPECT_EQ(hair, c.hair);
    }
    // Entries past the end of the saved lists count as unsaved too.
    p->SetCharacterDetail(1, 0, 9, true);
    EXPECT_GE(Worn(*p, p->dress, 1), 0);
    world.clear();
  }
}

TEST_F(RunningManTest, HairStylesWithoutVariantsIgnoreTheSlot) {
  // Style 2 holds no variants, so SetHair returns before it reads the slot and randomHair stays
  // -1.
  gv::savedHairID = 1;
  RunningMan* p = Person("p", 4, 3);
  p->defaultHair = 2;
  p->SetRunning();
  EXPECT_EQ(p->head->randomHair, -1);
  EXPECT_EQ(ShownChild(*p->head->hair), 2);
  // A slot set by a person with more variants falls back to a random one of these.
  gv::savedHairID = 5;
  // Style 4 has three variants, so 5 does not fit and is drawn again within 0 to 2.
  p->defaultHair = 4;
  p->SetRunning();
  EXPECT_GE(p->head->randomHair, 0);
  EXPECT_LT(p->head->randomHair, 3);
  EXPECT_EQ(ShownChild(*p->head->hairs[4]), gv::savedHairID);
}

TEST_F(RunningManTest, BubbleOmgAndLookBack) {
  RunningMan* p = Person("p");
  p->speech = "HELP!";
  p->speechBubble = world.create("bubble", p->object());
  p->speechTxt = Label("txt", p->speechBubble.get());
  Run(0.05);  // start: bubble shrunk, health bar made (no template here)
  EXPECT_FLOAT_EQ(p->speechBubble->localScale().x, 0.0f);

  p->SetRunning(true, false);  // a candidate never shows its bubble by itself
  EXPECT_FALSE(p->isInvoking("ShowBubble"));
  p->SetRunning(false, true);  // nor a spectator
  EXPECT_FALSE(p->isInvoking("ShowBubble"));

  p->SetRunning();
  // At 2.6 s the bubble is 0.1 s into its growth of 0.3 s, and OutBack has already carried it past
  // half size.
  Run(2.6);
  EXPECT_EQ(p->speechTxt->text, "HELP!");
  EXPECT_GT(p->speechBubble->localScale().x, 0.5f);
  EXPECT_FALSE(p->head->heads[4]->activeSelf());
  // The total is now 2.9 s, just past the change of face at 2.8 s.
  Run(0.3);  // look back at 1 s, the new face 1.8 s later
  EXPECT_TRUE(p->head->heads[4]->activeSelf());

  p->OMG();
  EXPECT_TRUE(p->didOMG);
  EXPECT_EQ(p->speech, "PLEASE HURRY!!");
  EXPECT_TRUE(p->head->googly->activeSelf());
  // A marker text: a second OMG that got through would overwrite it.
  p->speech = "changed";
  p->OMG();  // only once
  EXPECT_EQ(p->speech, "changed");
  // EndOMG comes 4 s after the call.
  Run(4.1);
  EXPECT_FALSE(p->head->googly->activeSelf());

  RunningMan* mute = Person("mute");
  // With no bubble, OMG returns before it marks itself as done.
  mute->OMG();
  EXPECT_FALSE(mute->didOMG);
}

TEST_F(RunningManTest, HealthBarShowsWithTheFirstLostPoint) {
  // SetHealth reads its counters from the level, so one has to be in place first.
  Collaborators();
  int32_t& counter = level->deathCounter;
  // Both counters start at 1000, a full bar; one point less gives 0.999.
  counter = level->deathCounterMax = 1000;
  eng::Object* bar = world.create("bar");
  auto* h = bar->add<RunnerHealth>();
  h->container = world.create("container", bar);
  h->healthBar = Picture("fill", h->container.get());
  h->container->setActive(false);
  h->SetHealth();
  EXPECT_FALSE(h->container->activeSelf());
  EXPECT_FLOAT_EQ(h->healthBar->fillAmount, 1.0f);
  counter = 999;
  h->SetHealth();
  EXPECT_TRUE(h->container->activeSelf());
  EXPECT_FLOAT_EQ(h->healthBar->fillAmount, 0.999f);
  // Back at full the fraction is 1 again, and SetHealth has no branch that hides the container.
  counter = 1000;
  h->SetHealth();
  EXPECT_TRUE(h->container->activeSelf()) << "never hidden again";
}

TEST_F(RunningManTest, SalaryLabelScaleByAmount) {
  // FireSalary instantiates this template by name and takes the text from its SalarySpam.
  eng::registerTemplate("SalarySpam", [](eng::World& w) {
    eng::Object* o = w.create("SalarySpam");
    auto* s = o->add<SalarySpam>();
    s->txt = w.create("txt", o)->add<eng::Text>();
    return o;
  });
  // 9 and 10 lie on either side of the limit for the larger label.
  for (auto [salary, scale, text] : {std::tuple{9, 0.2f, "$9"}, std::tuple{10, 0.3f, "$10"}}) {
    RunningMan* p = Person("resident");
    p->jobDetail._salary = salary;
    p->FireSalary();
    ASSERT_TRUE(p->SalaryHolder);
    EXPECT_FLOAT_EQ(p->SalaryHolder->localScale().x, scale);
    EXPECT_EQ(p->salaryTxt->text, text);
    eng::Object* first = p->SalaryHolder.get();
    p->FireSalary();
    EXPECT_EQ(p->SalaryHolder.get(), first) << "made once";
  }
}

TEST_F(RunningManTest, PetSwingsToTheFarSide) {
  RunningMan* p = Person("p");
  p->pet = world.create("pet", p->object());
  p->MovePetLocation(1, 0);
  // A duration of 0 takes effect without a Run, while the 1 s swing below needs one.
  EXPECT_FLOAT_EQ(p->pet->localPosition().x, -0.489f);
  p->MovePetLocation(0, 1);
  Run(1.05);
  EXPECT_FLOAT_EQ(p->pet->localPosition().x, 0.489f);
}

}  // namespace
}  // namespace sr
