#pragma once
// Writes MS-NRBF records. The caller decides the object graph's layout (ids, order,
// metadata reuse); this only encodes records and values, appending to a byte buffer.
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "nrbf/Nrbf.h"

namespace nrbf {

struct MemberSpec {
  std::string_view name;
  BinaryType type = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::None;  // Primitive, PrimitiveArray
  std::string_view className;                     // SystemClass, Class
  int32_t libraryId = 0;                          // Class
};

class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : out_(out) {}

  void header(int32_t rootId, int32_t headerId = -1) {
    u8(uint8_t(RecordType::SerializedStreamHeader));
    i32(rootId);
    i32(headerId);
    i32(1);
    i32(0);
  }
  void library(int32_t id, std::string_view name) {
    u8(uint8_t(RecordType::BinaryLibrary));
    i32(id);
    lps(name);
  }
  // The head of a class record (kind: one of the four …WithMembers… types); its member
  // values are written next, in member order. `libraryId` is ignored for system classes.
  void classRecord(RecordType kind, int32_t id, std::string_view name, std::span<const MemberSpec> members,
                   int32_t libraryId = 0);
  void classWithId(int32_t id, int32_t metadataId) {
    u8(uint8_t(RecordType::ClassWithId));
    i32(id);
    i32(metadataId);
  }
  void string(int32_t id, std::string_view s) {
    u8(uint8_t(RecordType::BinaryObjectString));
    i32(id);
    lps(s);
  }
  void reference(int32_t id) {
    u8(uint8_t(RecordType::MemberReference));
    i32(id);
  }
  void null() { u8(uint8_t(RecordType::ObjectNull)); }
  // `count` null elements of an array, as .NET writes them: one ObjectNull, a short or a
  // long run.
  void nulls(uint32_t count);
  void primitiveTyped(PrimitiveType t, uint64_t bits) {
    u8(uint8_t(RecordType::MemberPrimitiveTyped));
    u8(uint8_t(t));
    primitive(t, bits);
  }
  // Array heads; the elements follow (bare values for primitive arrays, records otherwise).
  void arraySinglePrimitive(int32_t id, int32_t length, PrimitiveType t) {
    u8(uint8_t(RecordType::ArraySinglePrimitive));
    i32(id);
    i32(length);
    u8(uint8_t(t));
  }
  void arraySingleString(int32_t id, int32_t length) {
    u8(uint8_t(RecordType::ArraySingleString));
    i32(id);
    i32(length);
  }
  void arraySingleObject(int32_t id, int32_t length) {
    u8(uint8_t(RecordType::ArraySingleObject));
    i32(id);
    i32(length);
  }
  void binaryArray(int32_t id, ArrayShape shape, std::span<const int32_t> lengths,
                   std::span<const int32_t> lowerBounds, const MemberSpec& element);
  void messageEnd() { u8(uint8_t(RecordType::MessageEnd)); }

  // Bare values. A Decimal is its text: write it with lps().
  void primitive(PrimitiveType t, uint64_t bits);
  void boolean(bool v) { u8(v ? 1 : 0); }
  void u8(uint8_t v) { out_.push_back(v); }
  void i32(int32_t v) { raw(&v, 4); }
  void i64(int64_t v) { raw(&v, 8); }
  void f32(float v) { raw(&v, 4); }
  void f64(double v) { raw(&v, 8); }
  void i32s(std::span<const int32_t> v) { raw(v.data(), v.size() * 4); }
  void lps(std::string_view s);
  void raw(const void* p, size_t n) {
    if (n == 0) return;  // p may be null then (an empty span)
    size_t at = out_.size();
    out_.resize(at + n);
    std::memcpy(out_.data() + at, p, n);
  }

  std::vector<uint8_t>& buffer() { return out_; }

 private:
  void typeInfo(const MemberSpec& m);
  std::vector<uint8_t>& out_;
};

}  // namespace nrbf
