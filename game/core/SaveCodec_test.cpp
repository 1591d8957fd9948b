/*
 * Checks the save codec and its text dump against each other and against hand-built streams.
 * Stored fixtures are decoded and compared with their dumps, then the dumps are parsed and encoded
 * again to compare bytes. Other cases build a stream record by record with nrbf::Writer, where the
 * order of the calls is the order of bytes in the file, and pass it to decodeSave. The last tests
 * leave the binary format aside and exercise parseSaveDump, dumpSave and formatFloatR alone.
 */
#include "game/core/SaveCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <iterator>

#include "game/core/SaveDump.h"
#include "nrbf/Writer.h"

namespace sr {
namespace {

// Binary mode keeps line endings and zero bytes as they are on disk. A file that cannot be opened
// gives an empty string instead of an error, because the iterator of a failed stream equals the
// end iterator, so a caller has to check for emptiness.
std::string fixture(const std::string& name) {
  std::ifstream f(std::string(SR_SOURCE_DIR) + "/game/core/testdata/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// The span borrows the string's storage, so the string must outlive it.
std::span<const uint8_t> bytesOf(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Each fixture is a pair: the binary save and its text dump. Going from binary to text tests the
// reader, and going from text to binary tests the writer, so a mistake shared by reader and writer
// still shows up against the stored bytes.
TEST(SaveCodec, FixturesReadAsTheirDumps) {
  for (const char* name : {"default", "rich"}) {
    SCOPED_TRACE(name);
    const std::string gd = fixture(std::string(name) + ".gd"), txt = fixture(std::string(name) + ".txt");
    // Stops here when the file did not load, since the comparisons below would then report a
    // confusing decode error.
    ASSERT_FALSE(gd.empty());
    EXPECT_EQ(dumpSave(decodeSave(bytesOf(gd))), txt);
    // Our writer lays the record out exactly as .NET does.
    std::vector<uint8_t> ours = encodeSave(parseSaveDump(txt));
    // The match is byte for byte, so object ids, list capacities and record order must agree too,
    // not just the values.
    EXPECT_EQ(std::string(ours.begin(), ours.end()), gd);
  }
}

}  // namespace
}  // namespace sr

namespace sr {
namespace {

using nrbf::BinaryType;
using nrbf::MemberSpec;
using nrbf::PrimitiveType;
using nrbf::RecordType;

// A SaveData record with only the given members (and values written by `values`).
std::vector<uint8_t> customRecord(const char* className, std::vector<MemberSpec> members,
                                  const std::function<void(nrbf::Writer&)>& values) {
  // The class record gets id 1, the root id named in the header, and refers to library id 2.
  // Callers therefore number their own objects from 3 up, and `values` must write one value per
  // member in the order of `members`, followed by the records those values refer to.
  std::vector<uint8_t> out;
  nrbf::Writer w(out);
  w.header(1);
  w.library(2, "Old.Game, Version=0.9.0.0");
  w.classRecord(RecordType::ClassWithMembersAndTypes, 1, className, members, 2);
  values(w);
  w.messageEnd();
  return out;
}

// Starts from the defaults of a new SaveData and changes just the three members that the stream
// supplies and SaveData knows, so a member bound to the wrong field would break the equality.
TEST(SaveCodec, OlderAndNewerFilesBindMembersByName) {
  // Out of order, `gems` and most others missing, one member this version does not know.
  auto bytes = customRecord("SaveData",
                            {{"haptics", BinaryType::Primitive, PrimitiveType::Boolean},
                             {"futureFeature", BinaryType::String},
                             {"gold", BinaryType::Primitive, PrimitiveType::Int64},
                             {"gunStatus", BinaryType::Class, PrimitiveType::None, "My.List", 2}},
                            [](nrbf::Writer& w) {
                              // These four values follow the member list above, not the field
                              // order of SaveData.
                              w.boolean(false);
                              w.string(3, "ignored");
                              w.i64(123456789012);
                              // Points forward to object 4, whose record comes after the last
                              // member value. The reader has to resolve the reference once that
                              // record has been read.
                              w.reference(4);
                              // A list record from another runtime: other names, same members.
                              w.classRecord(RecordType::ClassWithMembersAndTypes, 4, "My.List",
                                            std::vector<MemberSpec>{{"_size", BinaryType::Primitive, PrimitiveType::Int32},
                                                                    {"_items", BinaryType::PrimitiveArray, PrimitiveType::Int32}},
                                            2);
                              // The size comes before the items here because this list declares
                              // `_size` first; the usual order is the reverse.
                              w.i32(2);
                              w.reference(5);
                              w.arraySinglePrimitive(5, 3, PrimitiveType::Int32);
                              // Three slots with a size of 2: only the first two elements belong
                              // to the list, so 99 must not appear in gunStatus.
                              w.i32s(std::vector<int32_t>{1, 1, 99});  // stale slot past _size
                            });
  SaveReadInfo info;
  SaveData d = decodeSave(bytes, &info);
  SaveData expected;
  expected.haptics = false;
  expected.gold = 123456789012;
  expected.gunStatus = {1, 1};
  EXPECT_EQ(d, expected);  // everything else keeps the defaults of a new record
  EXPECT_EQ(info.unknownMembers, std::vector<std::string>{"futureFeature"});
  // Of the four members written, three are known fields and one is not. With 74 fields in
  // SaveData, 71 are reported missing.
  EXPECT_EQ(info.missingMembers.size(), kSaveFieldCount - 3);
}

// A null that is present in the file differs from a missing member. The default of activeLanguage
// is "eng", so reading "" proves that the null replaced the default.
TEST(SaveCodec, NullStringsAndListsReadAsEmpty) {
  auto bytes = customRecord("SaveData",
                            {{"activeLanguage", BinaryType::String},
                             {"jobsTracker", BinaryType::SystemClass, PrimitiveType::None, kIntListClass},
                             {"safeHousePeople", BinaryType::SystemClass, PrimitiveType::None, kStringListClass}},
                            [](nrbf::Writer& w) {
                              // The first null is for activeLanguage, the second for jobsTracker;
                              // safeHousePeople then refers to the list record 3 below.
                              w.null();
                              w.null();
                              w.reference(3);
                              const MemberSpec list[] = {{"_items", BinaryType::StringArray},
                                                         {"_size", BinaryType::Primitive, PrimitiveType::Int32},
                                                         {"_version", BinaryType::Primitive, PrimitiveType::Int32}};
                              w.classRecord(RecordType::SystemClassWithMembersAndTypes, 3, kStringListClass, list);
                              w.reference(4);
                              // `_size` is 2, then `_version` is 0. The null in slot 0 counts as
                              // an element, so the result has two entries and the string stays at
                              // index 1.
                              w.i32(2);
                              w.i32(0);
                              w.arraySingleString(4, 2);
                              w.null();
                              w.string(5, "RunningDog");
                            });
  SaveData d = decodeSave(bytes);
  EXPECT_EQ(d.activeLanguage, "");
  EXPECT_TRUE(d.jobsTracker.empty());
  EXPECT_EQ(d.safeHousePeople, (std::vector<std::string>{"", "RunningDog"}));
}

// Another writer may store a list's array as a BinaryArray record, with the list record
// itself before it without member types.
TEST(SaveCodec, ListsMayUseBinaryArrays) {
  // Both members are declared as plain Object, so their types come from the values themselves. The
  // first list is written inline in the member's place, the second through a reference.
  auto bytes = customRecord("SaveData",
                            {{"jobsTracker", BinaryType::Object}, {"safeHousePeople", BinaryType::Object}},
                            [](nrbf::Writer& w) {
                              // Only names are given, no types. An Int32 value carries no tag in
                              // the stream, so the reader needs the list layout from its options
                              // to know how many bytes `_size` and `_version` take.
                              const MemberSpec list[] = {{"_items"}, {"_size"}, {"_version"}};
                              w.classRecord(RecordType::SystemClassWithMembers, 3, "Ints", list);
                              const int32_t three[] = {3};
                              w.binaryArray(4, nrbf::ArrayShape::Single, three, {},
                                            {"", BinaryType::Primitive, PrimitiveType::Int32});
                              w.i32s(std::vector<int32_t>{4, 5, 6});
                              // Size 2 cuts the array 4, 5, 6 down to 4, 5. The `_version` of 9
                              // has no effect on the result.
                              w.i32(2);
                              w.i32(9);
                              w.reference(5);
                              // Object 5 reuses the class description of object 3, so its values
                              // follow in the same order: items, size, version.
                              w.classWithId(5, 3);
                              w.binaryArray(6, nrbf::ArrayShape::Single, three, {}, {"", BinaryType::String});
                              w.string(7, "RunningKid");
                              // A second use of string 7 by reference, which must yield the same
                              // text in another slot.
                              w.reference(7);
                              w.null();
                              w.i32(3);
                              w.i32(0);
                            });
  SaveData d = decodeSave(bytes);
  EXPECT_EQ(d.jobsTracker, (std::vector<int32_t>{4, 5}));
  EXPECT_EQ(d.safeHousePeople, (std::vector<std::string>{"RunningKid", "RunningKid", ""}));
}

// Streams that are well formed as records but do not fit SaveData must end in SaveFormatError with
// a message that names the problem.
TEST(SaveCodec, RejectsRecordsOfTheWrongShape) {
  const MemberSpec list[] = {{"_items", BinaryType::PrimitiveArray, PrimitiveType::Int32},
                             {"_size", BinaryType::Primitive, PrimitiveType::Int32},
                             {"_version", BinaryType::Primitive, PrimitiveType::Int32}};
  auto intList = [&](int32_t size, int32_t capacity) {
    // Captures by value because the returned function outlives the parameters of this call. Size
    // and capacity are separate so that a case can make them disagree, as with size 5 over 4
    // slots.
    return [=](nrbf::Writer& w) {
      w.reference(3);
      w.classRecord(RecordType::SystemClassWithMembersAndTypes, 3, kIntListClass, list);
      w.reference(4);
      w.i32(size);
      w.i32(0);
      w.arraySinglePrimitive(4, capacity, PrimitiveType::Int32);
      for (int32_t i = 0; i < capacity; ++i) w.i32(i);
    };
  };
  const MemberSpec gunStatus = {"gunStatus", BinaryType::SystemClass, PrimitiveType::None, kIntListClass};
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    // A fragment that must occur in the message, so the wording around it may change.
    const char* error;
  };
  std::vector<Case> cases = {
      {"other class", customRecord("Settings", {}, [](nrbf::Writer&) {}), "of class \"Settings\", not SaveData"},
      {"int32 gold", customRecord("SaveData", {{"gold", BinaryType::Primitive, PrimitiveType::Int32}}, [](nrbf::Writer& w) { w.i32(1); }),
       "member 'gold' is a Int32 value, expected Int64"},
      {"string as number", customRecord("SaveData", {{"gems", BinaryType::String}}, [](nrbf::Writer& w) { w.string(3, "10"); }),
       "member 'gems' is a string, expected Int32"},
      {"number as string", customRecord("SaveData", {{"savedTime", BinaryType::Object}}, [](nrbf::Writer& w) { w.primitiveTyped(PrimitiveType::Int32, 5); }),
       "member 'savedTime' is a Int32 value, expected a string"},
      {"size past capacity", customRecord("SaveData", {gunStatus}, intList(5, 4)), "_size 5 but _items holds 4"},
      {"negative size", customRecord("SaveData", {gunStatus}, intList(-1, 4)), "_size -1"},
      {"member twice",
       customRecord("SaveData", {{"gems", BinaryType::Primitive, PrimitiveType::Int32}, {"gems", BinaryType::Primitive, PrimitiveType::Int32}},
                    [](nrbf::Writer& w) { w.i32(1), w.i32(2); }),
       "member 'gems' twice"},
      {"root is a string", [] { std::vector<uint8_t> v; nrbf::Writer w(v); w.header(1); w.string(1, "SaveData"); w.messageEnd(); return v; }(),
       "root object is a string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      decodeSave(c.bytes);
      // Reached when decoding accepts the stream. An exception of another type is not caught below
      // and fails the test as well.
      ADD_FAILURE() << "read";
    } catch (const SaveFormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
}

TEST(SaveCodec, DumpParsesBackAndReportsBadLines) {
  SaveData d;
  d.savedTime = "tab\there \"q\" \\ \x7f \xF0\x9F\x98\x80";
  // Negative zero equals positive zero under ==, so the round trip is compared as text, where the
  // sign shows as "-0".
  d.moralGood = -0.0f;
  // Elements that contain list punctuation must stay whole, because a comma or bracket inside
  // quotes does not separate items.
  d.safeHousePeople = {"a,b", "]"};
  EXPECT_EQ(dumpSave(parseSaveDump(dumpSave(d))), dumpSave(d));
  EXPECT_NE(dumpSave(d).find("savedTime=\"tab\\u0009here \\\"q\\\" \\\\ \\u007f \xF0\x9F\x98\x80\"\n"), std::string::npos);

  // Accepted spellings, as .NET's parser takes them.
  SaveData p = parseSaveDump("\xEF\xBB\xBF# comment\r\n\ngems=+7\r\nmoralBad=.5\nsavedTime=\"\\ud83d\\ude00\\u00e9\\ud800\"\n"
                             "gunStatus=[ 1 , 2 ]\nsafeHousePeople=null\nmoralGood=1e-50\n");
  EXPECT_EQ(p.gems, 7);
  EXPECT_EQ(p.moralBad, 0.5f);
  EXPECT_EQ(p.savedTime, "\xF0\x9F\x98\x80\xC3\xA9\xEF\xBF\xBD");  // a lone surrogate becomes U+FFFD
  EXPECT_EQ(p.gunStatus, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(p.moralGood, 0.0f);
  EXPECT_EQ(p.autoAim, 1);  // left out: default

  struct Bad {
    const char* text;
    const char* error;
  };
  // Columns are counted from 1 and point to where the parser stood. In "gems=2147483648" the ten
  // digits fill columns 6 to 15 and have been consumed when the range check fails, hence column
  // 16.
  const Bad bad[] = {
      {"gems=1\ngems=2", "line 2: field 'gems' given twice"},
      {"nothing=1", "line 1: unknown field 'nothing'"},
      {"gems", "line 1: expected name=value"},
      {"gems=2147483648", "line 1, column 16: not an int32: 2147483648"},
      {"gold=-9223372036854775809", "not an int64"},
      {"gems=1 ", "unexpected text after the value"},
      {"haptics=yes", "expected true or false"},
      {"moralGood=1e39", "not a float: 1e39"},
      {"moralGood=nan", "not a float: nan"},
      {"savedTime=\"open", "unterminated string"},
      {"savedTime=\"a\tb\"", "raw control character"},
      {"savedTime=\"\\x\"", "bad escape \\x"},
      {"savedTime=\"\\u12\"", "bad \\u escape"},
      {"gunStatus=[1,]", "missing value"},
      {"gunStatus=[1 2]", "expected , or ]"},
      {"savedTime=\"\xC3\"", "not valid UTF-8"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.text);
    try {
      parseSaveDump(b.text);
      ADD_FAILURE() << "parsed";
    } catch (const SaveDumpError& e) {
      EXPECT_NE(std::string(e.what()).find(b.error), std::string::npos) << e.what();
    }
  }
}

// The cases sit on both sides of the choices in formatFloatR. 0.35 reads back from seven digits,
// while 123456792 needs nine. 0.0001 has exponent -4 and stays fixed, but 1e-5 switches to E
// notation, as does 1e7, whose exponent reaches the seven-digit precision.
TEST(SaveCodec, FloatFormatExamples) {
  const std::pair<float, const char*> cases[] = {
      {0.35f, "0.35"}, {-0.1f, "-0.1"}, {1.401298464e-45f, "1.401298E-45"}, {3.40282347e38f, "3.40282347E+38"},
      {1e-5f, "1E-05"}, {123456792.0f, "123456792"}, {1e7f, "1E+07"}, {0.0001f, "0.0001"}, {-0.0f, "-0"},
      {std::numeric_limits<float>::infinity(), "Infinity"}, {std::nanf(""), "NaN"}, {100.0f, "100"}};
  for (auto [f, text] : cases) EXPECT_EQ(formatFloatR(f), text);
}

}  // namespace
}  // namespace sr
