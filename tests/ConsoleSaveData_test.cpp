// The save record as a console section, registered the way the game registers pd.saveData.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/automation/Console.h"
#include "engine/core/World.h"
#include "game/core/SaveData.h"

namespace {

using eng::Json;
using ::testing::HasSubstr;

// Registers a save record with the console under pd.saveData and checks it from both ends: the
// snapshot must list the fields that visit reports, writes must respect field types and ranges,
// and lookups must follow the record the registered callback returns. The console belongs to the
// world, and its callback points back at the fixture's own record.
class SaveDataSection : public ::testing::Test {
 protected:
  SaveDataSection() : console(world.system<eng::Console>()) {
    console.addRecord<sr::SaveData>("pd.saveData", [this] { return &save; });
  }
  // Declared ahead of console: members are built in this order, and the constructor takes the
  // reference from the world.
  eng::World world;
  eng::Console& console;
  sr::SaveData save;
};

TEST_F(SaveDataSection, EveryFieldReadsWithItsValue) {
  std::vector<std::string> names;
  save.visit([&](const char* n, auto&) { names.push_back(n); });
  const Json section = console.snapshot()["sections"]["pd"]["saveData"];
  ASSERT_EQ(section.size(), names.size());
  // With the sizes equal, finding every visited name also rules out extra fields in the section.
  for (const auto& n : names) EXPECT_TRUE(section.contains(n)) << n;
  EXPECT_EQ(section["gems"], 10);
  EXPECT_EQ(section["activeLanguage"], "eng");
  EXPECT_EQ(section["gunStatus"].size(), 13u);
  EXPECT_EQ(section["didEnjoy"], -1);
  EXPECT_EQ(section["haptics"], true);
}

TEST_F(SaveDataSection, WritesKeepEachFieldsType) {
  struct Case {
    const char* path;
    Json value;
    bool ok;
  };
  const Case cases[] = {
      {"pd.saveData.gold", 5000000000LL, true},  // 64-bit
      {"pd.saveData.gems", 5000000000LL, false},  // 32-bit
      {"pd.saveData.gems", 25, true},
      {"pd.saveData.moralGood", 0.25, true},
      {"pd.saveData.audioEnabled", 0, false},
      {"pd.saveData.audioEnabled", false, true},
      {"pd.saveData.activeLanguage", "fre", true},
      {"pd.saveData.gunStatus.12", 1, true},
      {"pd.saveData.gunStatus.13", 1, false},
      {"pd.saveData.safeHousePeople", Json::array({"RunningMan", "RunningDog"}), true},
      {"pd.saveData.safeHousePeople", Json::array({1}), false},
      {"pd.saveData.jobsTracker", "0,1", false},
  };
  // 5000000000 fits gold but is above the 32-bit limit of 2147483647, so gems refuses it. The
  // refused writes to safeHousePeople and jobsTracker come last for their fields, so the checks
  // below also show they changed nothing.
  for (const auto& k : cases) {
    auto r = console.set(k.path, k.value);
    EXPECT_EQ(r.ok, k.ok) << k.path << " = " << k.value << ": " << r.error;
  }
  EXPECT_EQ(save.gold, 5000000000LL);
  EXPECT_EQ(save.gems, 25);
  EXPECT_EQ(save.moralGood, 0.25f);
  EXPECT_FALSE(save.audioEnabled);
  EXPECT_EQ(save.activeLanguage, "fre");
  EXPECT_EQ(save.gunStatus[12], 1);
  EXPECT_EQ(save.safeHousePeople, (std::vector<std::string>{"RunningMan", "RunningDog"}));
  EXPECT_TRUE(save.jobsTracker.empty());
  EXPECT_THAT(console.get("pd.saveData.gunStatus.13").error, HasSubstr("size 13"));
}

TEST_F(SaveDataSection, AReplacedRecordIsTheOneRead) {
  // The section looks the record up at each access, so replacing it needs no re-registration.
  sr::SaveData other;
  other.gold = 77;
  sr::SaveData* current = &save;
  console.addRecord<sr::SaveData>("pd.saveData", [&] { return current; });
  EXPECT_EQ(console.get("pd.saveData.gold").value, 0);
  current = &other;
  EXPECT_EQ(console.get("pd.saveData.gold").value, 77);
  // A callback that returns null is allowed and makes the lookup fail instead of giving a default
  // value.
  current = nullptr;
  EXPECT_FALSE(console.get("pd.saveData.gold").ok);
}

}  // namespace
