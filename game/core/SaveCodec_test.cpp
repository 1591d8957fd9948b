#include "game/core/SaveCodec.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "game/core/SaveDump.h"

namespace sr {
namespace {

std::string fixture(const std::string& name) {
  std::ifstream f(std::string(SR_SOURCE_DIR) + "/../shared/nrbf-oracle/fixtures/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

std::span<const uint8_t> bytesOf(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST(SaveCodec, FixturesReadAsTheirDumps) {
  for (const char* name : {"default", "rich"}) {
    SCOPED_TRACE(name);
    const std::string gd = fixture(std::string(name) + ".gd"), txt = fixture(std::string(name) + ".txt");
    ASSERT_FALSE(gd.empty());
    EXPECT_EQ(dumpSave(decodeSave(bytesOf(gd))), txt);
    // Our writer lays the record out exactly as .NET does.
    std::vector<uint8_t> ours = encodeSave(parseSaveDump(txt));
    EXPECT_EQ(std::string(ours.begin(), ours.end()), gd);
  }
}

}  // namespace
}  // namespace sr
