// Replays the fuzzers' seed corpus (and the inputs that once broke something) as a test.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/core/SaveFuzzCheck.h"
#include "game/core/SaveTestSupport.h"

namespace sr {
namespace {

void replay(const std::string& folder, std::string (*check)(std::span<const uint8_t>)) {
  const std::string dir = std::string(SR_SOURCE_DIR) + "/fuzz/corpus/" + folder;
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string bytes = testing::readText(e.path());
    SCOPED_TRACE(e.path().filename().string());
    EXPECT_EQ(check({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}), "");
    ++files;
  }
  EXPECT_GT(files, 5u) << "corpus missing at " << dir;
}

TEST(SaveCorpus, SaveFileInputs) { replay("nrbf", checkSaveFileInput); }
TEST(SaveCorpus, DumpInputs) { replay("save_dump", checkSaveDumpInput); }

}  // namespace
}  // namespace sr
