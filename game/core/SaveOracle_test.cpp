// Our reader and writer against the .NET serializer (the oracle tool in ../shared).
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>

#include "game/core/SaveCodec.h"
#include "game/core/SaveDump.h"
#include "game/core/SaveTestSupport.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

namespace sr {
namespace {

using testing::oraclePath;
using testing::readText;
using testing::runAll;
using testing::TempDir;
using testing::writeText;

// The span borrows from `s`, so the string must outlive it. A temporary lasts only to the end of
// the full expression.
std::span<const uint8_t> bytesOf(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

void writeBytes(const std::string& path, const std::vector<uint8_t>& b) {
  writeText(path, std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

// Exact decimal digits of |x|, leading digit first.
std::string exactDigits(float x) {
  // 150 digits after the point hold any finite float exactly, since none needs more than 112
  // significant digits. Point and exponent included, that fits the 200 characters.
  char buf[200];
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(static_cast<double>(x)), std::chars_format::scientific, 150);
  std::string d(1, buf[0]);
  // Skips the point at buf[1] and stops before the exponent: 0.15625 prints as 1.5625000…e-01 and
  // gives 15625000….
  d.append(buf + 2, std::find(buf, r.ptr, 'e'));
  return d;
}

// Rounding to `precision` digits lands exactly half-way: where half-away and half-even differ.
bool isTie(float x, int precision) {
  // d[precision] is the first digit dropped. 16777205 at precision 7 keeps 1677720 and drops a 5
  // followed by zeros only, so it is a tie: half-even stays at 1677720, half-away goes to 1677721.
  std::string d = exactDigits(x);
  return d[static_cast<size_t>(precision)] == '5' && d.find_first_not_of('0', static_cast<size_t>(precision) + 1) == std::string::npos;
}

TEST(SaveOracle, FloatsFormatAsDotNetDoes) {
  SR_REQUIRE_ORACLE();
  // The fixed seed makes a failing run repeatable.
  std::mt19937_64 rng(7);
  std::vector<float> floats;
  for (int i = 0; i < 20000; ++i) floats.push_back(testing::randomFloat(rng));
  // Floats with short binary mantissas have short decimal expansions: many exact ties.
  size_t ties = 0;
  // 2^-149 is the smallest positive float, so each product from there up is exact. Taking odd k
  // only means that no value comes up twice under another exponent.
  for (int e = -149; e <= 104 && ties < 4000; e += 3)
    for (uint32_t k = 1; k < 4096 && ties < 4000; k += 2) {
      float x = std::ldexp(static_cast<float>(k), e);
      // Either precision is enough to keep the value, and the random sign covers negative ties
      // too.
      if (x != 0 && std::isfinite(x) && (isTie(x, 7) || isTie(x, 9))) floats.push_back(rng() % 2 ? x : -x), ++ties;
    }
  // Without enough ties the comparison could pass while the rounding rule went untested.
  ASSERT_GT(ties, 1000u);

  // One stream holding all of them as a float array; the oracle prints each element.
  std::vector<uint8_t> stream;
  nrbf::Writer w(stream);
  w.header(1);
  // The length declared here must equal the number of f32 calls that follow.
  w.arraySinglePrimitive(1, static_cast<int32_t>(floats.size()), nrbf::PrimitiveType::Single);
  for (float f : floats) w.f32(f);
  w.messageEnd();
  TempDir dir;
  writeBytes(dir.file("floats.gd"), stream);
  auto r = runAll({{oraclePath(), "records", dir.file("floats.gd")}})[0];
  ASSERT_EQ(r.status, 0) << r.err;
  size_t open = r.out.find('['), close = r.out.find(']', open);
  // One check covers both brackets: if '[' is missing, the search for ']' starts at npos and fails
  // as well.
  ASSERT_NE(close, std::string::npos);
  std::string_view list(r.out.data() + open + 1, close - open - 1);
  size_t i = 0, mismatches = 0;
  while (!list.empty() && i < floats.size()) {
    size_t comma = list.find(',');
    std::string_view theirs = list.substr(0, comma);
    // The increment sits in the condition, so every mismatch is counted but only the first ten are
    // printed.
    if (theirs != formatFloatR(floats[i]) && mismatches++ < 10)
      ADD_FAILURE() << "float bits " << std::hex << std::bit_cast<uint32_t>(floats[i]) << ": .NET " << theirs
                    << ", ours " << formatFloatR(floats[i]);
    // The last element has no comma after it; the empty view then ends the loop.
    list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    ++i;
  }
  // Catches a printed list that stops short, which the loop would otherwise accept.
  EXPECT_EQ(i, floats.size());
  EXPECT_EQ(mismatches, 0u);
}

// Both directions for the fixtures and generated records: our file read by .NET gives our
// dump, and .NET's file of our dump read by us gives the same dump.
TEST(SaveOracle, RecordsRoundTripThroughDotNetBothWays) {
  SR_REQUIRE_ORACLE();
  std::mt19937_64 rng(20240611);
  std::vector<SaveData> records = {parseSaveDump(readText(testing::fixturePath("default.txt"))),
                                   parseSaveDump(readText(testing::fixturePath("rich.txt")))};
  records.push_back(testing::randomSave(rng, 5000));  // long lists and strings
  records.push_back(testing::randomSave(rng, 300));
  // The ends of the 64-bit range, which random records are unlikely to hit.
  SaveData gold;
  gold.gold = INT64_MIN;
  records.push_back(gold);
  gold.gold = INT64_MAX;
  records.push_back(gold);
  while (records.size() < 40) records.push_back(testing::randomSave(rng, 20));

  TempDir dir;
  std::vector<std::vector<std::string>> commands;
  for (size_t i = 0; i < records.size(); ++i) {
    const std::string n = std::to_string(i);
    writeBytes(dir.file(n + ".ours.gd"), encodeSave(records[i]));
    writeText(dir.file(n + ".txt"), dumpSave(records[i]));
    // Two commands per record, read then write, so record i owns results 2i and 2i+1; record 3 has
    // 6 and 7. Adding a command here means changing that indexing below.
    commands.push_back({oraclePath(), "read", dir.file(n + ".ours.gd")});
    commands.push_back({oraclePath(), "write", dir.file(n + ".txt"), dir.file(n + ".theirs.gd")});
  }
  auto results = runAll(commands);
  for (size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE("record " + std::to_string(i));
    const std::string dump = dumpSave(records[i]);
    const auto& read = results[2 * i];
    const auto& write = results[2 * i + 1];
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.out, dump);
    ASSERT_EQ(write.status, 0) << write.err;
    // The string from readText lives until this whole expression ends, so the span stays valid
    // while decodeSave runs.
    EXPECT_EQ(dumpSave(decodeSave(bytesOf(readText(dir.file(std::to_string(i) + ".theirs.gd"))))), dump);
  }
}

// Files with other assembly strings, shared strings and records without member types.
TEST(SaveOracle, ReadsOtherWritersLayouts) {
  SR_REQUIRE_ORACLE();
  // Equal strings everywhere, so that shared strings become references across lists.
  SaveData shared = parseSaveDump(readText(testing::fixturePath("rich.txt")));
  // The same text now stands in two plain fields and twice in a list, giving the sharing variants
  // repeats to work on.
  shared.savedTime = "RunningDog";
  shared.activeLanguage = "RunningDog";
  shared.safeHousePeoplePre = {"RunningDog", "RunningMan", "RunningDog"};
  // These texts are compared with dumpSave output below, so the fixture files must already be in
  // its exact form.
  const std::vector<std::string> texts = {readText(testing::fixturePath("rich.txt")), dumpSave(shared),
                                          readText(testing::fixturePath("default.txt"))};
  const std::vector<std::vector<std::string>> variants = {
      {"--untyped"},
      {"--share-strings"},
      {"--asm", "Game.Save, Version=2.1.0.0, Culture=neutral, PublicKeyToken=null"},
      {"--list-asm", "Other.Collections, Version=9.0.0.0, Culture=neutral, PublicKeyToken=null"},
      {"--untyped", "--share-strings", "--list-asm", "Other.Collections, Version=1.0.0.0"},
  };
  TempDir dir;
  std::vector<std::vector<std::string>> commands;
  for (size_t t = 0; t < texts.size(); ++t) {
    writeText(dir.file(std::to_string(t) + ".txt"), texts[t]);
    for (size_t v = 0; v < variants.size(); ++v) {
      // The options go between the verb and the two paths, input first and output second.
      std::vector<std::string> c = {oraclePath(), "write"};
      c.insert(c.end(), variants[v].begin(), variants[v].end());
      c.push_back(dir.file(std::to_string(t) + ".txt"));
      c.push_back(dir.file(std::to_string(t) + "-" + std::to_string(v) + ".gd"));
      commands.push_back(c);
    }
  }
  auto results = runAll(commands);
  for (size_t t = 0; t < texts.size(); ++t)
    for (size_t v = 0; v < variants.size(); ++v) {
      SCOPED_TRACE("text " + std::to_string(t) + ", variant " + std::to_string(v));
      // Commands were queued text by text, variant by variant: with 5 variants, text 2 and variant
      // 1 are at 2 * 5 + 1 = 11.
      ASSERT_EQ(results[t * variants.size() + v].status, 0) << results[t * variants.size() + v].err;
      const std::string gd = readText(dir.file(std::to_string(t) + "-" + std::to_string(v) + ".gd"));
      EXPECT_EQ(dumpSave(decodeSave(bytesOf(gd))), texts[t]);
    }
}

// Damaged copies of a real file: what .NET rejects we reject; what both read reads alike.
TEST(SaveOracle, DamagedFilesAreRejectedAsDotNetRejectsThem) {
  SR_REQUIRE_ORACLE();
  const std::string base = readText(testing::fixturePath("rich.gd"));
  // Renaming a member or a class is not damage to us (members bind by name, type names are
  // free): such mutations may be read where .NET refuses them.
  std::vector<std::pair<size_t, size_t>> names;
  {
    nrbf::Graph g = nrbf::read(bytesOf(base));
    // Half-open byte ranges in `base`; inName can use them because every `at` is also a position
    // in the undamaged file.
    auto add = [&](nrbf::Text t) { names.emplace_back(t.offset, t.offset + t.size); };
    for (const auto& c : g.classes) {
      add(c.name);
      for (const auto& m : c.members) add(m.name), add(m.type.className);
    }
  }
  auto inName = [&](size_t at) {
    for (auto [b, e] : names)
      if (at >= b && at < e) return true;
    return false;
  };

  std::mt19937_64 rng(99);
  struct Case {
    std::string bytes;
    // Set when the damage fell inside a name, the one case where we may read what .NET refuses.
    bool renames = false;
  };
  std::vector<Case> cases;
  // The length kept is at most size - 1, so at least one byte is lost, and the result may be
  // empty.
  for (int i = 0; i < 20; ++i) cases.push_back({base.substr(0, rng() % base.size())});
  for (int i = 0; i < 60; ++i) {
    Case c{base};
    size_t at = rng() % base.size();
    // About one in four flips just the top bit; the rest get a random byte. That byte may equal
    // the old one, which does no harm, as only the two verdicts are compared.
    c.bytes[at] = static_cast<char>(rng() % 4 == 0 ? c.bytes[at] ^ 0x80 : rng());
    c.renames = inName(at);
    cases.push_back(c);
  }
  for (int i = 0; i < 10; ++i) {
    Case c{base};
    size_t at = rng() % base.size();
    // The new byte goes in front of the one at `at`, so everything from there on shifts by one.
    c.bytes.insert(c.bytes.begin() + static_cast<std::ptrdiff_t>(at), static_cast<char>(rng()));
    c.renames = inName(at);
    cases.push_back(c);
  }
  TempDir dir;
  std::vector<std::vector<std::string>> commands;
  for (size_t i = 0; i < cases.size(); ++i) {
    writeText(dir.file(std::to_string(i) + ".gd"), cases[i].bytes);
    commands.push_back({oraclePath(), "read", dir.file(std::to_string(i) + ".gd")});
  }
  auto results = runAll(commands);
  size_t rejectedByBoth = 0;
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    std::string ours, error;
    // Another exception type is not a rejection and fails the test.
    try {
      ours = dumpSave(decodeSave(bytesOf(cases[i].bytes)));
    } catch (const SaveFormatError& e) {
      error = e.what();
    }
    const bool theyRead = results[i].status == 0;
    // Status 0 means read and 2 means rejected; anything else is a failure of the tool itself, not
    // a verdict on the file.
    ASSERT_TRUE(theyRead || results[i].status == 2) << results[i].err;
    if (!theyRead && error.empty()) {
      EXPECT_TRUE(cases[i].renames) << "we read what .NET rejects: " << results[i].err;
    } else if (theyRead && !error.empty()) {
      // No exception for names here: whatever .NET reads, we must read.
      ADD_FAILURE() << ".NET reads it, we reject it: " << error;
    } else if (theyRead) {
      EXPECT_EQ(ours, results[i].out);
    } else {
      ++rejectedByBoth;
    }
  }
  // There are only 20 truncated files, so passing also takes rejected files among the 70 with a
  // changed or added byte.
  EXPECT_GT(rejectedByBoth, 20u);
}

}  // namespace
}  // namespace sr
