/*
 * Drives saveToolMain through string streams and checks status, output and error text for each
 * command. Files go to a temporary folder and are compared with the stored fixtures, and the last
 * test has the .NET reference tool read what the save tool wrote.
 */
#include "game/core/SaveTool.h"

#include <gtest/gtest.h>

#include <sstream>

#include "game/core/SaveTestSupport.h"

namespace sr {
namespace {

using testing::fixturePath;
using testing::readText;

struct ToolRun {
  int status;
  std::string out, err;
};

// Goes through the overload that takes streams, so both texts can be compared without touching the
// process's own stdout and stderr.
ToolRun tool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int status = saveToolMain(args, out, err);
  return {status, out.str(), err.str()};
}

TEST(SaveTool, DumpWriteAndDefault) {
  testing::TempDir dir;
  ToolRun dump = tool({"dump", fixturePath("rich.gd")});
  EXPECT_EQ(dump.status, 0);
  EXPECT_EQ(dump.out, readText(fixturePath("rich.txt")));
  EXPECT_EQ(dump.err, "");

  ToolRun write = tool({"write", fixturePath("rich.txt"), dir.file("rich.gd")});
  EXPECT_EQ(write.status, 0) << write.err;
  // Both files are read in binary, so this demands the same bytes as the .NET serializer wrote,
  // not just an equal record.
  EXPECT_EQ(readText(dir.file("rich.gd")), readText(fixturePath("rich.gd")));

  // A dump may leave fields out: they get the defaults.
  testing::writeText(dir.file("few.txt"), "gold=12\n# money only\n");
  ASSERT_EQ(tool({"write", dir.file("few.txt"), dir.file("few.gd")}).status, 0);
  std::string expected = readText(fixturePath("default.txt"));
  // The first six characters of the default dump are "gold=" and a one-digit value; swapping them
  // for "gold=12" gives the full dump expected from a file that sets gold alone.
  expected.replace(0, 6, "gold=12");
  EXPECT_EQ(tool({"dump", dir.file("few.gd")}).out, expected);

  ToolRun fresh = tool({"default", dir.file("new.gd")});
  EXPECT_EQ(fresh.status, 0) << fresh.err;
  EXPECT_EQ(readText(dir.file("new.gd")), readText(fixturePath("default.gd")));
}

TEST(SaveTool, ErrorsAreOneLineAndStatusOne) {
  testing::TempDir dir;
  testing::writeText(dir.file("bad.txt"), "gems=ten\n");
  // Cutting at 100 bytes lands inside a string: 8 bytes from offset 98 would end at 106, past the
  // end.
  testing::writeText(dir.file("torn.gd"), readText(fixturePath("rich.gd")).substr(0, 100));
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Each error is only the start of the expected message, so the rest of the usage line and the
  // system's reason for a failed create are not pinned down.
  const std::vector<Case> cases = {
      {{}, "usage: street-rescue save dump FILE"},
      {{"dump"}, "usage:"},
      {{"write", "a.txt"}, "usage:"},
      {{"frobnicate", "x"}, "usage:"},
      {{"dump", dir.file("missing.gd")}, "save: cannot read " + dir.file("missing.gd") + ": No such file or directory"},
      {{"dump", dir.file("torn.gd")}, "save: " + dir.file("torn.gd") + ": offset 98: string of 8 bytes passes the end of the stream"},
      {{"write", dir.file("bad.txt"), dir.file("out.gd")}, "save: " + dir.file("bad.txt") + ": line 1, column 9: not an int32: ten"},
      {{"default", dir.file("no/such/folder/out.gd")}, "save: cannot create " + dir.file("no/such/folder/out.gd.tmp")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    ToolRun r = tool(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with(c.error)) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(r.err.ends_with("\n"));
  }
  // The bad dump named this file as its output; failing to parse must not create it.
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.gd")));
}

TEST(SaveTool, WrittenFilesReadInDotNet) {
  SR_REQUIRE_ORACLE();
  testing::TempDir dir;
  ASSERT_EQ(tool({"write", fixturePath("rich.txt"), dir.file("rich.gd")}).status, 0);
  ASSERT_EQ(tool({"default", dir.file("default.gd")}).status, 0);
  auto r = testing::runAll({{testing::oraclePath(), "read", dir.file("rich.gd")},
                            {testing::oraclePath(), "read", dir.file("default.gd")}});
  // The tool's stderr is printed on a mismatch, since a failed run would otherwise show only as
  // missing output.
  EXPECT_EQ(r[0].out, readText(fixturePath("rich.txt"))) << r[0].err;
  EXPECT_EQ(r[1].out, readText(fixturePath("default.txt"))) << r[1].err;
}

}  // namespace
}  // namespace sr
