/*
 * Checks the zombie table against a separate list of expected rows, then the rules that depend on
 * row position, template names, identity by address and the defaults of a fresh record. The table
 * is constant and no test leaves state behind, so the tests can run in any order.
 */
#include "game/enemies/ZombieTypes.h"

#include <gtest/gtest.h>

#include <string_view>
#include <type_traits>

namespace sr {
namespace {

struct KindCase {
  std::string_view path;
  int health;
  bool splitter, flying, canBeExtra, canSendMore, allowedRandom, bomb;
};

// Order matters, since entry i is compared with table row i: a kind inserted or moved in the table
// needs the same change here. Damage has no column because the loop expects 1 for every row.
constexpr KindCase kKinds[] = {
    {"basic", 1, false, false, true, true, true, false},
    {"among", 1, false, false, true, true, true, false},
    {"stick", 1, false, false, true, true, true, false},
    {"ghoul", 1, false, false, true, true, true, false},
    {"bomb", 3, false, false, true, true, true, false},
    {"bat", 1, false, true, false, true, true, false},
    {"blob", 5, true, false, false, false, true, false},
    {"mini", 2, false, false, true, true, false, false},
    {"king", 15, false, false, true, true, false, false},
    {"exploder", 10, false, false, true, true, false, true},
};

TEST(ZombieTypes, RowsInOrder) {
  // Fatal on purpose: with unequal sizes the loop below could index past the end of the table.
  ASSERT_EQ(ZombieTypes::zombies.size(), std::size(kKinds));
  for (std::size_t i = 0; i < std::size(kKinds); ++i) {
    const KindCase& c = kKinds[i];
    const ZombieType& z = ZombieTypes::zombies[i];
    SCOPED_TRACE(testing::Message() << "row " << i);
    EXPECT_EQ(z._path, c.path);
    EXPECT_EQ(z.health, c.health);
    EXPECT_EQ(z.damage, 1);
    EXPECT_EQ(z.isSplitter, c.splitter);
    EXPECT_EQ(z.isFlying, c.flying);
    EXPECT_EQ(z.canBeExtra, c.canBeExtra);
    EXPECT_EQ(z.canSendMore, c.canSendMore);
    EXPECT_EQ(z.allowedRandom, c.allowedRandom);
    EXPECT_EQ(z.isBomb, c.bomb);
    EXPECT_EQ(ZombieTypes::IndexOf(&z), static_cast<int>(i));
  }
}

TEST(ZombieTypes, RandomPickExcludesExactlyTheLastThreeRows) {
  // The pick goes by position; allowedRandom must agree with it so the flag stays truthful.
  ASSERT_EQ(ZombieTypes::RandomRowCount(), 7);
  // Rows 0 to 6 must carry the flag and rows 7 to 9 must not. Swapping "blob" and "mini" would
  // fail at both 6 and 7.
  for (std::size_t i = 0; i < ZombieTypes::zombies.size(); ++i) {
    EXPECT_EQ(ZombieTypes::zombies[i].allowedRandom,
              static_cast<int>(i) < ZombieTypes::RandomRowCount())
        << ZombieTypes::zombies[i]._path;
  }
}

TEST(ZombieTypes, OnlyTheExploderIsAWalkingBomb) {
  // The kind named "bomb" has isBomb off, so the count below comes to 1, from row 9 alone.
  const ZombieType& bomb = ZombieTypes::zombies[4];
  EXPECT_EQ(bomb._path, "bomb");
  EXPECT_FALSE(bomb.isBomb);
  EXPECT_EQ(bomb.health, 3);
  int bombs = 0;
  for (const ZombieType& z : ZombieTypes::zombies) bombs += z.isBomb ? 1 : 0;
  EXPECT_EQ(bombs, 1);
  EXPECT_TRUE(ZombieTypes::zombies[9].isBomb);
}

TEST(ZombieTypes, TemplateNames) {
  EXPECT_EQ(ZombieTypes::zombies[0].TemplateName(), "Zombie_basic");
  EXPECT_EQ(ZombieTypes::zombies[3].TemplateName(), "Zombie_ghoul");
  EXPECT_EQ(ZombieTypes::zombies[9].TemplateName(), "Zombie_exploder");
}

TEST(ZombieTypes, KindsAreSharedAndReadOnly) {
  // Zombies hold the row by reference, so the rows must not be writable through it.
  static_assert(std::is_const_v<std::remove_reference_t<decltype(ZombieTypes::zombies[0])>>);
  const ZombieType* a = &ZombieTypes::zombies[8];
  const ZombieType* b = &ZombieTypes::zombies[8];
  EXPECT_EQ(a, b);
  EXPECT_EQ(ZombieTypes::IndexOf(nullptr), -1);
  // Lives outside the array, so its address matches no row whatever its fields hold.
  const ZombieType stranger{};
  EXPECT_EQ(ZombieTypes::IndexOf(&stranger), -1);
}

TEST(ZombieTypes, NewRecordDefaults) {
  // These defaults matter only to records that leave fields out; the table's rows spell out all
  // ten.
  const ZombieType z;
  EXPECT_TRUE(z._path.empty());
  EXPECT_EQ(z.health, 3);
  EXPECT_EQ(z.damage, 1);
  EXPECT_FALSE(z.isSplitter || z.isFlying || z.isBomb);
  EXPECT_TRUE(z.canBeExtra && z.canSendMore && z.allowedRandom);
}

}  // namespace
}  // namespace sr
