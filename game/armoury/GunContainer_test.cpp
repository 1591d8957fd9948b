/*
 * Checks the model row against a world holding one child per catalogue gun: the list is filled on
 * first use, exactly one model is active for a valid id and none for an invalid one, and children
 * added later are ignored.
 */
#include "game/armoury/GunContainer.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/armoury/GunList.h"

namespace sr {
namespace {

struct GunRow : ::testing::Test {
  eng::World world;
  eng::Object* row = world.create("GunRow");
  GunContainer* guns = row->add<GunContainer>();
  // Children are created in catalogue order, which is what makes child i the model of gun id i.
  GunRow() {
    for (const auto& g : GunList::guns) world.create(std::string(g._name), row);
  }
  int ActiveCount() const {
    int n = 0;
    for (eng::Object* c : row->children()) n += c->activeSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(GunRow, FirstSetGunFillsTheListThenShowsExactlyThatModel) {
  ASSERT_TRUE(guns->gunBase.empty());
  guns->SetGun(9);
  ASSERT_EQ(guns->gunBase.size(), 13u);
  EXPECT_EQ(guns->activeGun, 9);
  EXPECT_EQ(ActiveCount(), 1);
  ASSERT_NE(guns->GetGun(), nullptr);
  EXPECT_EQ(guns->GetGun()->name, "Laser");
  EXPECT_TRUE(guns->GetGun()->activeSelf());
  // The first, the last and a middle id, out of order, so each change must also hide the model
  // shown before.
  for (int id : {0, 12, 4}) {
    guns->SetGun(id);
    EXPECT_EQ(ActiveCount(), 1);
    EXPECT_EQ(guns->GetGun(), row->child(id));
  }
}

TEST_F(GunRow, AnIdWithNoModelHidesThemAll) {
  guns->SetGun(-1);
  EXPECT_EQ(ActiveCount(), 0);
  EXPECT_EQ(guns->GetGun(), nullptr);
  // One past the last id, 12, to test the upper bound.
  guns->SetGun(13);
  EXPECT_EQ(ActiveCount(), 0);
  EXPECT_EQ(guns->GetGun(), nullptr);
}

TEST_F(GunRow, TheListIsTakenOnceSoLaterChildrenAreNotModels) {
  guns->SetGun(0);
  // Becomes child 13, just after the thirteen models.
  world.create("Sparkle", row);  // an effect added under the row afterwards
  guns->SetGun(1);
  EXPECT_EQ(guns->gunBase.size(), 13u);
  EXPECT_TRUE(row->child(13)->activeSelf()) << "not a model, so left alone";
}

}  // namespace
}  // namespace sr
