/*
 * Checks the wording and colours of the gun card labels, first through the two string helpers and
 * then through SetStats with real catalogue entries. Both tests share a fixture that builds a
 * small world with one GunStats and its three text labels.
 */
#include "game/armoury/GunStats.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/armoury/GunList.h"
#include "game/core/Util.h"

namespace sr {
namespace {

class GunStatsTest : public ::testing::Test {
 protected:
  // The labels are real Text components, so the tests can read back both text and colour. A new
  // fixture is built for each test, so no label state carries over.
  void SetUp() override {
    eng::Object* o = world.create("stats");
    stats = o->add<GunStats>();
    stats->gunPowerTxt = world.create("power", o)->add<eng::Text>();
    stats->gunSpeedTxt = world.create("speed", o)->add<eng::Text>();
    stats->gunAmmoTxt = world.create("ammo", o)->add<eng::Text>();
  }
  eng::World world;
  GunStats* stats = nullptr;
};

TEST_F(GunStatsTest, SpeedBandsAndTheirColoursAtEveryEdge) {
  struct Case {
    float rate;
    const char* text;
    const char* hex;  // null: the label keeps the colour it had
  };
  // The rates sit on and just beside the limits: -3.01 is still below -3, while -3 itself already
  // counts as "Slow". This catches a strict comparison turned into an inclusive one.
  const Case cases[] = {{-3.01f, "Very Slow", "FF5A58"}, {-3, "Slow", "FF5A58"},  {-0.01f, "Slow", "FF5A58"},
                        {0, "Medium", "FF9200"},         {1.99f, "Medium", "FF9200"}, {2, "Fast", "FF9200"},
                        {3, "Very Fast", "2FFF00"},      {3.99f, "Very Fast", "2FFF00"}, {4, "Hyper Fast", nullptr},
                        {9, "Hyper Fast", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    // This colour matches none of the bands, so a label that was left alone can be told from one
    // that was painted.
    const eng::vec4 before(0.1f, 0.2f, 0.3f, 1);
    stats->gunSpeedTxt->color = before;
    EXPECT_EQ(stats->GetSpeedString(c.rate), c.text);
    EXPECT_EQ(stats->gunSpeedTxt->color, c.hex ? Util::GetColor(c.hex, 1) : before);
  }
}

TEST_F(GunStatsTest, PowerLabelsAndTheLasersAmmo) {
  struct Case {
    int power;
    const char* text;
    const char* hex;
  };
  // Power 7 stands for a value outside the scale: it gets the "Low" text but no paint.
  for (const Case& c : {Case{3, "High", "2FFF00"}, Case{2, "Medium", "FF9200"}, Case{1, "Low", "FF5A58"},
                        Case{7, "Low", nullptr}}) {
    const eng::vec4 before(0.5f);
    stats->gunPowerTxt->color = before;
    EXPECT_EQ(stats->GetPowerString(c.power), c.text);
    EXPECT_EQ(stats->gunPowerTxt->color, c.hex ? Util::GetColor(c.hex, 1) : before) << c.power;
  }
  stats->SetStats(GunList::kLaserID);
  EXPECT_EQ(stats->gunAmmoTxt->text, "-") << "the laser runs on a charge bar";
  stats->SetStats(10);  // the Mini-Gun
  EXPECT_EQ(stats->gunAmmoTxt->text, "60");
  EXPECT_EQ(stats->gunSpeedTxt->text, "Hyper Fast");
  EXPECT_EQ(stats->gunPowerTxt->text, "Low");
}

}  // namespace
}  // namespace sr
