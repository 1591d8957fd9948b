// The job catalogue and the two rotations of offers, as saved in the record.
#include "game/safehouse/JobsList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/DataManager.h"

namespace sr {
namespace {

// The rotation places live in the one global save record, so it is reset on both sides of each
// test and nothing leaks into the next.
class JobsListTest : public ::testing::Test {
 protected:
  void SetUp() override { pd::saveData() = SaveData{}; }
  void TearDown() override { pd::saveData() = SaveData{}; }
};

TEST_F(JobsListTest, OffersCycleThroughTheirKindAcrossCallsAndWrap) {
  std::vector<std::string> reward, basic;
  // Each kind has five jobs, so the sixth call shows the wrap. Calling the two in turn shows that
  // neither moves the other's place.
  for (int i = 0; i < 6; ++i) {
    reward.push_back(JobsList::GetRewardJob()._name);
    basic.push_back(JobsList::GetBasicJob()._name);
  }
  EXPECT_EQ(reward, (std::vector<std::string>{"Assault Rifle Guard", "Supplies Scavenger", "Elite Sniper",
                                              "Nightwatch Guard", "Supplies Manager", "Assault Rifle Guard"}));
  EXPECT_EQ(basic, (std::vector<std::string>{"House Cleaner", "Toilet Scrubber", "Bed Maker", "Floor Scrubber",
                                             "Trash Cleaner", "House Cleaner"}));
  // The place runs 1, 2, 3, 4, 0 and is 1 again after the sixth call.
  EXPECT_EQ(pd::saveData().rewardJobLoc, 1);
  EXPECT_EQ(pd::saveData().basicJobLoc, 1);
}

TEST_F(JobsListTest, SavedPositionsOutsideTheCatalogueAreHarmless) {
  pd::saveData().rewardJobLoc = 99;  // a damaged record
  pd::saveData().basicJobLoc = -3;
  // Both places fall back to 0 in their own list; the first basic job stands at catalogue position
  // 1.
  EXPECT_EQ(JobsList::GetRewardJob()._position, 0);
  EXPECT_EQ(JobsList::GetBasicJob()._position, 1);
  struct Case {
    int32_t position, salary;
  };
  for (const Case c : {Case{0, 10}, Case{4, 20}, Case{9, 1}, Case{10, 0}, Case{-1, 0}})
    EXPECT_EQ(JobsList::SalaryOf(c.position), c.salary) << c.position;
}

}  // namespace
}  // namespace sr
