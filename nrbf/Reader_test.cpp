/*
 * Tests that build serialized byte streams with Writer, run them through read or tryRead, and
 * check the resulting Graph or the error text. A test body writes the records between the header
 * and MessageEnd that stream() supplies, and errorOf() turns a failed read into a string that can
 * be searched. Well-formed streams check values, object identity and layout, while malformed,
 * oversized and truncated ones check that reading stops with the expected fault. Records must be
 * written in the order the reader consumes them, because a class or array is followed directly by
 * its values.
 */
#include "nrbf/Reader.h"

#include <gtest/gtest.h>

#include <functional>

#include "nrbf/Writer.h"

namespace nrbf {
namespace {

using Build = std::function<void(Writer&)>;

// The body must write an object with id rootId, or the read fails for a missing root. Most bodies
// therefore give id 1 to their main object and rely on the default.
std::vector<uint8_t> stream(const Build& body, int32_t rootId = 1) {
  std::vector<uint8_t> out;
  Writer w(out);
  w.header(rootId);
  body(w);
  w.messageEnd();
  return out;
}

// The order here is the order of the values in the stream. x is stored as four bare bytes, while
// name and next each take a whole record, such as a string, a reference or a null.
const MemberSpec kPoint[] = {{"x", BinaryType::Primitive, PrimitiveType::Int32},
                             {"name", BinaryType::String},
                             {"next", BinaryType::Object}};

// A class "Point" (x, name, next) from library 2.
void point(Writer& w, int32_t id, int32_t x) {
  // This writes the class record and x but leaves the object unfinished: the caller must write the
  // records for name and next straight afterwards. Library 2 must already be in the stream, which
  // the "unknown library" case relies on by leaving it out.
  w.classRecord(RecordType::ClassWithMembersAndTypes, id, "Point", kPoint, 2);
  w.i32(x);
}

// A successful read yields "(read)", which matches none of the expected messages, so a stream that
// is wrongly accepted fails the assertion and shows why.
std::string errorOf(const std::vector<uint8_t>& bytes, const ReadOptions& o = {}) {
  std::string error;
  auto g = tryRead(bytes, o, &error);
  return g ? std::string("(read)") : error;
}

TEST(NrbfReader, ClassesStringsReferencesAndMetadataReuse) {
  // The root refers forward to a Point written later, which reuses the root's metadata.
  auto bytes = stream([](Writer& w) {
    w.library(2, "Lib, Version=1.0.0.0");
    point(w, 1, -7);
    w.string(3, "first");
    // Object 4 does not exist yet at this point. The reference fills the root's last member, so
    // the next record is read at top level.
    w.reference(4);
    // The new object has id 4 and takes its member names and types from object 1. Neither is
    // written again, so the three values follow at once: 42, a reference to string 3, and a null.
    w.classWithId(4, 1);
    w.i32(42);
    w.reference(3);  // the same string object again
    w.null();
  });
  Graph g = read(bytes);
  const Object* root = g.root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(g.className(*root), "Point");
  EXPECT_EQ(g.text(g.libraries[0].name), "Lib, Version=1.0.0.0");
  EXPECT_EQ(g.valuesOf(*root)[0].int32(), -7);
  EXPECT_EQ(g.string(*g.deref(g.valuesOf(*root)[1])), "first");
  const Object* next = g.deref(*g.member(*root, "next"));
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->record, RecordType::ClassWithId);
  EXPECT_EQ(g.className(*next), "Point");
  EXPECT_EQ(g.valuesOf(*next)[0].int32(), 42);
  // This compares addresses, not text: both name members must lead to the same string object,
  // because the second one was written as a reference to id 3.
  EXPECT_EQ(g.deref(g.valuesOf(*next)[1]), g.deref(g.valuesOf(*root)[1]));
  EXPECT_TRUE(g.valuesOf(*next)[2].isNull());
}

TEST(NrbfReader, ArraysOfEveryKind) {
  auto bytes = stream([](Writer& w) {
    w.arraySingleObject(1, 6);
    w.reference(2);
    w.reference(3);
    w.reference(4);
    w.reference(5);
    // Four references and a run of two nulls fill the six slots. The arrays they refer to can then
    // follow as top-level records.
    w.nulls(2);
    w.arraySingleString(2, 300);
    w.string(10, "a");
    w.nulls(1);
    w.reference(10);
    // One string, one null, one reference and 297 nulls make up the 300 elements. A run of 297 is
    // too long for a one-byte count, so it exercises the wider form of the null run record.
    w.nulls(297);  // a long run
    const int32_t dims[] = {2, 3};
    w.binaryArray(3, ArrayShape::Rectangular, dims, {}, {"", BinaryType::Primitive, PrimitiveType::Int16});
    // The cast to uint16_t keeps a negative value to its own 16 bits, so -6 is passed on as 0xFFFA
    // and not as a sign-extended wider number.
    for (int16_t v : {1, -2, 3, -4, 5, -6}) w.primitive(PrimitiveType::Int16, static_cast<uint16_t>(v));
    const int32_t one[] = {2}, lower[] = {5};
    // The lower bound shifts the indices without changing the number of elements: length 2 from
    // bound 5 means indices 5 and 6, and two records follow.
    w.binaryArray(4, ArrayShape::SingleOffset, one, lower, {"", BinaryType::String});
    w.string(11, "b");
    w.null();
    // Jagged: elements are arrays, here one in place and one by reference.
    w.binaryArray(5, ArrayShape::Jagged, one, {}, {"", BinaryType::PrimitiveArray, PrimitiveType::Double});
    // Array 6 is written where the first element belongs, so its double comes before the second
    // element. Array 7 is referred to there and written afterwards at top level.
    w.arraySinglePrimitive(6, 1, PrimitiveType::Double);
    w.f64(2.5);
    w.reference(7);
    w.arraySinglePrimitive(7, 0, PrimitiveType::Double);
  });
  Graph g = read(bytes);
  const Object& top = *g.root();
  ASSERT_EQ(g.valuesOf(top).size(), 6u);
  const Object& strings = *g.deref(g.valuesOf(top)[0]);
  ASSERT_EQ(g.valuesOf(strings).size(), 300u);
  EXPECT_EQ(g.string(*g.deref(g.valuesOf(strings)[0])), "a");
  EXPECT_TRUE(g.valuesOf(strings)[1].isNull());
  EXPECT_EQ(g.deref(g.valuesOf(strings)[2]), g.deref(g.valuesOf(strings)[0]));
  EXPECT_TRUE(g.valuesOf(strings)[299].isNull());
  const Object& grid = *g.deref(g.valuesOf(top)[1]);
  EXPECT_EQ(std::vector<int32_t>(g.lengths(g.arrayOf(grid)).begin(), g.lengths(g.arrayOf(grid)).end()), (std::vector<int32_t>{2, 3}));
  // The 2 by 3 grid is stored as one flat run of six values, so index 5 is the last one. The bits
  // are not sign-extended, and the cast turns 0xFFFA back into -6.
  EXPECT_EQ(static_cast<int16_t>(g.valuesOf(grid)[5].bits), -6);
  const Object& offset = *g.deref(g.valuesOf(top)[2]);
  ASSERT_EQ(g.lowerBounds(g.arrayOf(offset)).size(), 1u);
  EXPECT_EQ(g.lowerBounds(g.arrayOf(offset))[0], 5);
  const Object& jagged = *g.deref(g.valuesOf(top)[3]);
  EXPECT_EQ(g.valuesOf(*g.deref(g.valuesOf(jagged)[0]))[0].float64(), 2.5);
  EXPECT_TRUE(g.valuesOf(*g.deref(g.valuesOf(jagged)[1])).empty());
}

TEST(NrbfReader, PrimitivesOfEveryType) {
  // raw is the value as it lies in the stream, low byte first for the numbers, and bits is what
  // Value must hold for it. Narrow signed types are zero-extended: SByte 0x80 stays 0x80, and
  // Int32 01 00 00 80 becomes 0x80000001. Floating-point types keep their IEEE pattern, so Single
  // 1.0 is 0x3F800000, and Char holds the decoded code point.
  struct Case {
    PrimitiveType type;
    std::vector<uint8_t> raw;
    uint64_t bits;
  };
  const std::vector<Case> cases = {
      {PrimitiveType::Boolean, {1}, 1},
      {PrimitiveType::Byte, {0xFE}, 0xFE},
      {PrimitiveType::SByte, {0x80}, 0x80},
      {PrimitiveType::Char, {0xE2, 0x82, 0xAC}, 0x20AC},  // UTF-8, one to four bytes
      {PrimitiveType::Char, {0xF0, 0x9F, 0x98, 0x80}, 0x1F600},
      {PrimitiveType::Int16, {0xFF, 0xFF}, 0xFFFF},
      {PrimitiveType::UInt16, {0x34, 0x12}, 0x1234},
      {PrimitiveType::Int32, {1, 0, 0, 0x80}, 0x80000001},
      {PrimitiveType::UInt32, {1, 2, 3, 4}, 0x04030201},
      {PrimitiveType::Single, {0, 0, 0x80, 0x3F}, 0x3F800000},
      {PrimitiveType::Int64, {1, 0, 0, 0, 0, 0, 0, 0x80}, 0x8000000000000001},
      {PrimitiveType::UInt64, {8, 7, 6, 5, 4, 3, 2, 1}, 0x0102030405060708},
      {PrimitiveType::Double, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, 0x3FF0000000000000},
      {PrimitiveType::TimeSpan, {9, 0, 0, 0, 0, 0, 0, 0}, 9},
      {PrimitiveType::DateTime, {0, 0, 0, 0, 0, 0, 0, 0x40}, 0x4000000000000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(primitiveTypeName(c.type));
    auto bytes = stream([&](Writer& w) {
      w.arraySingleObject(1, 2);
      // The boxed form is spelled out byte by byte: the record type, the primitive type, then the
      // raw value. Both copies of the value come straight from the table, so the expected bits do
      // not depend on how Writer would encode a number.
      w.u8(uint8_t(RecordType::MemberPrimitiveTyped));
      w.u8(uint8_t(c.type));
      w.raw(c.raw.data(), c.raw.size());
      w.arraySinglePrimitive(2, 1, c.type);  // the same value in a primitive array
      w.raw(c.raw.data(), c.raw.size());
    });
    Graph g = read(bytes);
    const Value& boxed = g.valuesOf(*g.root())[0];
    EXPECT_TRUE(boxed.isPrimitive(c.type));
    EXPECT_EQ(boxed.bits, c.bits);
    // The second slot holds an array written in place, yet it is reached through deref just as a
    // referenced object would be.
    EXPECT_EQ(g.valuesOf(*g.deref(g.valuesOf(*g.root())[1]))[0].bits, c.bits);
  }
  // Decimal is stored as length-prefixed text, so it has no bit pattern to put in the table and is
  // checked through text() instead.
  auto decimal = stream([](Writer& w) {
    w.arraySingleObject(1, 1);
    w.u8(uint8_t(RecordType::MemberPrimitiveTyped));
    w.u8(uint8_t(PrimitiveType::Decimal));
    w.lps("-12.50");
  });
  Graph g = read(decimal);
  EXPECT_EQ(g.text(g.valuesOf(*g.root())[0].text()), "-12.50");
}

TEST(NrbfReader, UntypedClassRecordsNeedTheirLayout) {
  // Only the names are given, as this record kind stores no member types. Nothing in the stream
  // then says that _size is four bare bytes while _items is a record.
  const MemberSpec members[] = {{"_items"}, {"_size"}, {"_version"}};
  auto bytes = stream([&](Writer& w) {
    w.classRecord(RecordType::SystemClassWithMembers, 1, "System.Collections.Generic.List`1[[System.Int32]]", members);
    w.reference(2);
    w.i32(2);
    w.i32(5);
    // The array has room for four elements while _size says two are in use. The reader keeps all
    // four and does not interpret _size.
    w.arraySinglePrimitive(2, 4, PrimitiveType::Int32);
    for (int32_t v : {7, 8, 0, 0}) w.i32(v);
  });
  // The same bytes are read twice: without a resolver the record cannot be decoded, and with
  // genericListMemberType it can.
  EXPECT_NE(errorOf(bytes).find("whose layout is unknown"), std::string::npos);
  ReadOptions o;
  o.untypedMembers = genericListMemberType;
  Graph g = read(bytes, o);
  EXPECT_EQ(g.member(*g.root(), "_size")->int32(), 2);
  EXPECT_EQ(g.valuesOf(*g.deref(*g.member(*g.root(), "_items")))[1].int32(), 8);
}

TEST(NrbfReader, MethodCallAndReturnRecords) {
  // The stream holds two messages and no objects, so it passes root id 0 instead of the default 1,
  // which would name an object that is not there.
  auto bytes = stream(
      [](Writer& w) {
        w.u8(uint8_t(RecordType::MethodCall));
        // The flags decide which parts follow. With these two, the method name and type name are
        // followed by the call context and then by the argument count and values, in that order.
        w.i32(static_cast<int32_t>(message::ArgsInline | message::ContextInline));
        w.u8(18), w.lps("Add");
        w.u8(18), w.lps("Calc, Lib");
        w.u8(18), w.lps("ctx");
        // Three arguments follow, each led by its type code. Int32 carries four bytes, Null
        // carries nothing after its code, and String carries length-prefixed text.
        w.i32(3);
        w.u8(uint8_t(PrimitiveType::Int32)), w.i32(2);
        w.u8(uint8_t(PrimitiveType::Null));
        w.u8(uint8_t(PrimitiveType::String)), w.lps("x");
        w.u8(uint8_t(RecordType::MethodReturn));
        // NoArgs means that no argument count is written, so the return value comes directly after
        // the flags.
        w.i32(static_cast<int32_t>(message::ReturnValueInline | message::NoArgs));
        w.u8(uint8_t(PrimitiveType::Double)), w.f64(0.5);
      },
      0);
  Graph g = read(bytes);
  ASSERT_EQ(g.messages.size(), 2u);
  EXPECT_EQ(g.text(g.messages[0].methodName), "Add");
  EXPECT_EQ(g.text(g.messages[0].callContext), "ctx");
  ASSERT_EQ(g.messages[0].args.size(), 3u);
  EXPECT_EQ(g.messages[0].args[0].int32(), 2);
  EXPECT_TRUE(g.messages[0].args[1].isNull());
  EXPECT_EQ(g.text(g.messages[0].args[2].text()), "x");
  EXPECT_EQ(g.messages[1].returnValue.float64(), 0.5);

  // NoArgs and ArgsInline contradict each other. The record can end after its flags because they
  // are expected to be refused before any name is read.
  auto conflicting = stream([](Writer& w) {
    w.u8(uint8_t(RecordType::MethodCall));
    w.i32(static_cast<int32_t>(message::NoArgs | message::ArgsInline));
  });
  EXPECT_NE(errorOf(conflicting).find("bad message flags"), std::string::npos);
}

TEST(NrbfReader, RejectsMalformedStreams) {
  // error is a fragment that must occur in the message, not the whole message, so wording around
  // it may change without breaking the case.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* error;
  };
  auto body = [](const Build& b, int32_t root = 1) { return stream(b, root); };
  // Some cases depend on exact bytes. In "version", index 13 is the low byte of the minor version,
  // after one byte of record type and three four-byte fields. In "long length prefix", five groups
  // of seven bits ending in 0x7F exceed a 31-bit length. "end inside" builds its stream by hand so
  // that MessageEnd comes once, while an array element is still due.
  std::vector<Case> cases = {
      {"empty", {}, "empty stream"},
      {"no header", {0x0B}, "does not begin with a SerializationHeader"},
      {"version", [] { std::vector<uint8_t> v = stream([](Writer&) {}); v[13] = 2; return v; }(), "unsupported version"},
      {"no root", body([](Writer& w) { w.string(2, "x"); }), "root object 1 is not in the stream"},
      {"unknown record", body([](Writer& w) { w.u8(0x30); }), "unknown record type"},
      {"value at top level", body([](Writer& w) { w.reference(1); }), "where a top-level record was expected"},
      {"header inside", body([](Writer& w) { w.arraySingleObject(1, 1), w.header(1); }), "where a value was expected"},
      {"end inside", [] { std::vector<uint8_t> v; Writer w(v); w.header(1); w.arraySingleObject(1, 1); w.messageEnd(); return v; }(),
       "MessageEnd where a value was expected"},
      {"dangling reference", body([](Writer& w) { w.arraySingleObject(1, 1), w.reference(9); }), "reference to object 9"},
      {"duplicate id", body([](Writer& w) { w.arraySingleObject(1, 1), w.string(1, "x"); }), "object id 1 used twice"},
      {"id zero", body([](Writer& w) { w.arraySingleObject(1, 1), w.string(0, "x"); }), "object id 0"},
      {"unknown metadata", body([](Writer& w) { w.classWithId(1, 5); }), "unknown metadata 5"},
      {"unknown library", body([](Writer& w) { point(w, 1, 0); }), "unknown library 2"},
      {"library twice", body([](Writer& w) { w.library(2, "a"), w.library(2, "b"); }), "library id 2 used twice"},
      {"bad utf-8", body([](Writer& w) { w.string(1, "\xC3\x28"); }), "not valid UTF-8"},
      {"utf-8 surrogate", body([](Writer& w) { w.string(1, "\xED\xA0\x80"); }), "not valid UTF-8"},
      {"overlong utf-8", body([](Writer& w) { w.string(1, "\xC0\xAF"); }), "not valid UTF-8"},
      {"long length prefix", body([](Writer& w) { w.u8(6), w.i32(1), w.raw("\xFF\xFF\xFF\xFF\x7F", 5); }), "bad string length prefix"},
      {"string past end", body([](Writer& w) { w.u8(6), w.i32(1), w.u8(100); }), "passes the end of the stream"},
      {"trailing bytes", [] { auto v = stream([](Writer& w) { w.string(1, "x"); }); v.push_back(0); return v; }(), "1 byte(s) after MessageEnd"},
      {"null run past end", body([](Writer& w) { w.arraySingleObject(1, 3), w.nulls(4); }), "passes the end of the array"},
      {"empty null run", body([](Writer& w) { w.arraySingleObject(1, 3), w.u8(13), w.u8(0); }), "null run of 0"},
      {"null run in a class", body([](Writer& w) { w.library(2, "L"), point(w, 1, 0), w.nulls(2); }), "outside an array"},
      {"class where a string goes", body([](Writer& w) { w.arraySingleString(1, 1), w.arraySingleObject(2, 0); }),
       "ArraySingleObject where a String value was expected"},
      {"referenced non-string", body([](Writer& w) { w.arraySingleString(1, 1), w.reference(2), w.arraySingleObject(2, 0); }),
       "where a String value was expected"},
      {"boxed value where a string goes", body([](Writer& w) { w.arraySingleString(1, 1), w.primitiveTyped(PrimitiveType::Int32, 1); }),
       "MemberPrimitiveTyped where a String value"},
      {"boxed string", body([](Writer& w) { w.arraySingleObject(1, 1), w.u8(8), w.u8(18), w.lps("x"); }), "bad primitive type 18"},
      {"bad primitive array type", body([](Writer& w) { w.arraySinglePrimitive(1, 0, PrimitiveType::Null); }), "bad primitive type 17"},
      {"bad binary type", body([](Writer& w) { const int32_t l[] = {1}; w.binaryArray(1, ArrayShape::Single, l, {}, {"", BinaryType(9)}); }),
       "bad binary type 9"},
      {"negative length", body([](Writer& w) { w.arraySingleObject(1, -1); }), "negative array length"},
      {"rank of a single array", body([](Writer& w) { const int32_t l[] = {1, 1}; w.binaryArray(1, ArrayShape::Single, l, {}, {"", BinaryType::Object}); }),
       "bad array rank 2"},
      {"bad shape", body([](Writer& w) { w.u8(7), w.i32(1), w.u8(6); }), "bad array shape 6"},
      {"primitive array past end", body([](Writer& w) { w.arraySinglePrimitive(1, 1000, PrimitiveType::Int64); }), "cannot fit in the stream"},
      {"member count past end", body([](Writer& w) { w.u8(4), w.i32(1), w.lps("C"), w.i32(0x7FFFFFFF); }), "bad member count"},
      {"bad decimal", body([](Writer& w) { w.arraySingleObject(1, 1), w.u8(8), w.u8(5), w.lps("1e5"); }), "bad Decimal"},
      {"bad char", body([](Writer& w) { w.arraySingleObject(1, 1), w.u8(8), w.u8(3), w.u8(0xFF); }), "Char is not valid UTF-8"},
      {"cycle", body([](Writer& w) { w.arraySingleObject(1, 1), w.reference(2), w.arraySingleObject(2, 1), w.reference(1); }),
       "reference cycle"},
      {"self reference", body([](Writer& w) { w.arraySingleObject(1, 1), w.reference(1); }), "reference cycle"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string e = errorOf(c.bytes);
    EXPECT_NE(e.find(c.error), std::string::npos) << e;
    // Every fault must also say where in the stream it was found, so the position prefix is
    // checked along with the fragment.
    EXPECT_TRUE(e.starts_with("offset ")) << e;
  }
}

TEST(NrbfReader, CyclesCanBeAllowed) {
  // The root's single element refers to the root itself, the shortest possible cycle. The default
  // options reject these same bytes in the "self reference" case above.
  auto bytes = stream([](Writer& w) { w.arraySingleObject(1, 1), w.reference(1); });
  ReadOptions o;
  o.allowCycles = true;
  Graph g = read(bytes, o);
  EXPECT_EQ(g.deref(g.valuesOf(*g.root())[0]), g.root());
}

TEST(NrbfReader, EnforcesLimits) {
  struct Case {
    const char* name;
    std::function<void(Limits&)> set;
    Build body;
    const char* error;
  };
  // Each case tightens one limit and leaves the rest at their defaults, so the message can be tied
  // to that limit. The binary array has dimensions of 4, each below 10, but 4 * 4 = 16 elements.
  // In "values" neither array of 600 passes 1000 alone, but 2 + 600 + 600 = 1202 does. In "depth"
  // the fourth nested array goes beyond 3.
  std::vector<Case> cases = {
      {"input size", [](Limits& l) { l.maxInputBytes = 20; }, [](Writer& w) { w.string(1, "long enough"); }, "exceeds the limit"},
      {"records", [](Limits& l) { l.maxRecords = 3; }, [](Writer& w) { w.arraySingleObject(1, 3), w.null(), w.null(), w.null(); },
       "more than 3 records"},
      {"array length", [](Limits& l) { l.maxArrayLength = 10; }, [](Writer& w) { w.arraySingleObject(1, 11), w.nulls(11); },
       "exceeds the limit of 10"},
      {"binary array elements", [](Limits& l) { l.maxArrayLength = 10; },
       [](Writer& w) { const int32_t d[] = {4, 4}; w.binaryArray(1, ArrayShape::Rectangular, d, {}, {"", BinaryType::Object}); },
       "more than 10 elements"},
      // A few bytes of null run would stand for billions of elements.
      {"values", [](Limits& l) { l.maxValues = 1000; },
       [](Writer& w) { w.arraySingleObject(1, 2), w.reference(2), w.reference(3), w.arraySingleObject(2, 600), w.nulls(600),
                       w.arraySingleObject(3, 600), w.nulls(600); },
       "more than 1000 values"},
      {"depth", [](Limits& l) { l.maxDepth = 3; },
       [](Writer& w) { for (int i = 1; i <= 4; ++i) w.arraySingleObject(i, 1); w.null(); },
       "nested more than 3 deep"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReadOptions o;
    c.set(o.limits);
    std::string e = errorOf(stream(c.body), o);
    EXPECT_NE(e.find(c.error), std::string::npos) << e;
  }
  // A huge claimed length in a tiny stream fails before anything is allocated for it.
  ReadOptions big;
  // Both limits are raised so that neither can refuse the array first. What remains is the
  // comparison with the bytes left: 0x7FFFFFFF Int32 values would need about 8.6 billion bytes.
  big.limits.maxArrayLength = 0x7FFFFFFF;
  big.limits.maxValues = UINT64_MAX;
  EXPECT_NE(errorOf(stream([](Writer& w) { w.arraySinglePrimitive(1, 0x7FFFFFFF, PrimitiveType::Int32); }), big)
                .find("cannot fit"),
            std::string::npos);
}

// Nesting is read with an explicit stack: deep input needs no deep call stack.
TEST(NrbfReader, DeepNestingDoesNotRecurse) {
  const int depth = 200000;
  auto bytes = stream([&](Writer& w) {
    // Each array has one slot, and the next array is written in place there, so all of them are
    // still open when the innermost null arrives.
    for (int i = 1; i <= depth; ++i) w.arraySingleObject(i, 1);
    w.null();
  });
  ReadOptions o;
  o.limits.maxDepth = depth + 1;
  Graph g = read(bytes, o);
  EXPECT_EQ(g.objects.size(), static_cast<size_t>(depth));
  // Each array contributes one value, its nested array or the final null, so there are as many
  // values as objects.
  EXPECT_EQ(g.values.size(), static_cast<size_t>(depth));
  // The same bytes fail under the default limit, which shows that the raised maxDepth is what let
  // them through.
  EXPECT_NE(errorOf(bytes).find("nested more than 256 deep"), std::string::npos);
}

// Every cut of a valid stream is an error, never a crash or a partial graph.
TEST(NrbfReader, EveryTruncationFails) {
  // Between them the streams cover a library, a class, records in place and by reference, a null
  // run, and bare primitive elements. The two-byte "é" lets a cut fall inside a character.
  const std::vector<std::vector<uint8_t>> streams = {
      stream([](Writer& w) {
        w.library(2, "L");
        point(w, 1, 5);
        w.string(3, "é");
        w.reference(4);
        w.arraySingleObject(4, 3);
        w.primitiveTyped(PrimitiveType::Int64, 1);
        w.nulls(2);
      }),
      stream([](Writer& w) {
        const int32_t d[] = {2, 2};
        w.binaryArray(1, ArrayShape::Rectangular, d, {}, {"", BinaryType::Primitive, PrimitiveType::Int32});
        w.i32s(std::vector<int32_t>{1, 2, 3, 4});
      }),
  };
  for (const auto& full : streams) {
    // The uncut stream must read without error, otherwise the failures below would prove nothing
    // about the cuts.
    ASSERT_NO_THROW(read(full));
    // The cuts run from the empty stream to one that lacks just its last byte, the MessageEnd
    // record. In that last cut the objects are complete, and the read must still fail.
    for (size_t n = 0; n < full.size(); ++n) {
      std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
      EXPECT_NE(errorOf(cut), "(read)") << "cut at " << n;
    }
  }
}

}  // namespace
}  // namespace nrbf
