/*
 * Encodes strings, class and array heads, runs of nulls and primitive values. The methods append
 * to the caller's buffer, so the order of calls is the order of bytes in the stream. Numbers are
 * copied as they lie in memory, which gives the format's little-endian layout on a little-endian
 * host.
 */
#include "nrbf/Writer.h"

#include "nrbf/Utf8.h"

namespace nrbf {

// The byte count goes out in 7-bit groups, lowest first, with the high bit set while more follow:
// 300 becomes 0xAC 0x02. An empty string is a single 0.
void Writer::lps(std::string_view s) {
  uint32_t n = static_cast<uint32_t>(s.size());
  while (n >= 0x80) {
    u8(static_cast<uint8_t>(n | 0x80));
    n >>= 7;
  }
  u8(static_cast<uint8_t>(n));
  raw(s.data(), s.size());
}

void Writer::typeInfo(const MemberSpec& m) {
  switch (m.type) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
      u8(uint8_t(m.primitive));
      break;
    case BinaryType::SystemClass:
      lps(m.className);
      break;
    case BinaryType::Class:
      lps(m.className);
      i32(m.libraryId);
      break;
    default:
      break;
  }
}

void Writer::classRecord(RecordType kind, int32_t id, std::string_view name, std::span<const MemberSpec> members,
                         int32_t libraryId) {
  u8(uint8_t(kind));
  i32(id);
  lps(name);
  i32(static_cast<int32_t>(members.size()));
  // The format keeps names, type bytes and extra type info as separate lists, so these loops
  // cannot be merged into one.
  for (const auto& m : members) lps(m.name);
  bool typed = kind == RecordType::SystemClassWithMembersAndTypes || kind == RecordType::ClassWithMembersAndTypes;
  if (typed) {
    for (const auto& m : members) u8(uint8_t(m.type));
    for (const auto& m : members) typeInfo(m);
  }
  if (kind == RecordType::ClassWithMembers || kind == RecordType::ClassWithMembersAndTypes) i32(libraryId);
}

void Writer::nulls(uint32_t count) {
  if (count == 0) return;
  if (count == 1) {
    null();
  } else if (count < 256) {
    u8(uint8_t(RecordType::ObjectNullMultiple256));
    u8(static_cast<uint8_t>(count));
  } else {
    u8(uint8_t(RecordType::ObjectNullMultiple));
    i32(static_cast<int32_t>(count));
  }
}

void Writer::binaryArray(int32_t id, ArrayShape shape, std::span<const int32_t> lengths,
                         std::span<const int32_t> lowerBounds, const MemberSpec& element) {
  u8(uint8_t(RecordType::BinaryArray));
  i32(id);
  u8(uint8_t(shape));
  i32(static_cast<int32_t>(lengths.size()));
  i32s(lengths);
  // Relies on the enum placing the shapes with lower bounds last. lowerBounds then needs one entry
  // per dimension, like lengths.
  if (shape >= ArrayShape::SingleOffset) i32s(lowerBounds);
  u8(uint8_t(element.type));
  typeInfo(element);
}

void Writer::primitive(PrimitiveType t, uint64_t bits) {
  switch (t) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
      u8(static_cast<uint8_t>(bits));
      break;
    case PrimitiveType::Char: {
      std::string s;
      // A Char has no fixed width here: 0xE9 takes two bytes, 0xC3 0xA9.
      appendUtf8(s, static_cast<uint32_t>(bits));
      raw(s.data(), s.size());
      break;
    }
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
      raw(&bits, 2);
      break;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
      raw(&bits, 4);
      break;
    default:
      raw(&bits, 8);
      break;
  }
}

}  // namespace nrbf
