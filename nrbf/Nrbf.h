#pragma once
// MS-NRBF (the .NET binary object serialisation format): record and type codes and the
// generic object graph the reader produces. Nothing here knows any particular class.
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace nrbf {

enum class RecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
  None = 0,  // not a valid code; the zero value of the enum
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

enum class ArrayShape : uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

// Message flags of MethodCall / MethodReturn records.
namespace message {
inline constexpr uint32_t NoArgs = 0x1, ArgsInline = 0x2, ArgsIsArray = 0x4, ArgsInArray = 0x8,
                          NoContext = 0x10, ContextInline = 0x20, ContextInArray = 0x40,
                          MethodSignatureInArray = 0x80, PropertiesInArray = 0x100,
                          NoReturnValue = 0x200, ReturnValueVoid = 0x400,
                          ReturnValueInline = 0x800, ReturnValueInArray = 0x1000,
                          ExceptionInArray = 0x2000, GenericMethod = 0x8000;
}

const char* recordTypeName(uint8_t code);
const char* primitiveTypeName(PrimitiveType t);
const char* binaryTypeName(BinaryType t);
bool isValidPrimitive(uint8_t code);  // 1..18 except 4

// A malformed, truncated or over-limit stream. `offset()` is where reading stopped.
class Error : public std::runtime_error {
 public:
  Error(size_t offset, const std::string& what)
      : std::runtime_error("offset " + std::to_string(offset) + ": " + what), offset_(offset) {}
  size_t offset() const { return offset_; }

 private:
  size_t offset_;
};

// Bytes of the stream kept by the graph (names, strings); resolve with Graph::text.
struct Text {
  uint32_t offset = 0;
  uint32_t size = 0;
};

// A member's or array element's declared type.
struct TypeRef {
  BinaryType binary = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::None;  // Primitive, PrimitiveArray
  Text className;                                 // SystemClass, Class
  int32_t libraryId = 0;                          // Class
};

struct Member {
  Text name;
  TypeRef type;
};

struct ClassInfo {
  Text name;
  bool system = false;  // a SystemClass… record: no library
  bool typed = false;   // the record carried member types
  int32_t libraryId = 0;
  int32_t objectId = 0;  // the record that defined this metadata
  std::vector<Member> members;
};

struct Library {
  int32_t id = 0;
  Text name;
};

struct Value {
  enum class Kind : uint8_t { Null, Primitive, Object, Reference };
  Kind kind = Kind::Null;
  PrimitiveType type = PrimitiveType::None;  // Primitive
  // Object: index into Graph::objects. Reference (only while reading): the referenced id.
  uint32_t object = 0;
  // Primitive: the value's bits, zero-extended; Char: the code point; Decimal and String
  // (method records only): the Text packed as offset << 32 | size.
  // Reference (only while reading): the offset of the reference record.
  uint64_t bits = 0;

  bool isNull() const { return kind == Kind::Null; }
  bool isPrimitive(PrimitiveType t) const { return kind == Kind::Primitive && type == t; }
  bool boolean() const { return bits != 0; }
  int32_t int32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
  int64_t int64() const { return static_cast<int64_t>(bits); }
  float single() const {
    uint32_t u = static_cast<uint32_t>(bits);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
  }
  double float64() const {
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
  }
  Text text() const { return {static_cast<uint32_t>(bits >> 32), static_cast<uint32_t>(bits)}; }

  static Value null() { return {}; }
  static Value primitive(PrimitiveType t, uint64_t b) { return {Kind::Primitive, t, 0, b}; }
  static Value objectIndex(uint32_t i) { return {Kind::Object, PrimitiveType::None, i, 0}; }
};

struct ArrayInfo {
  ArrayShape shape = ArrayShape::Single;
  TypeRef element;
  uint32_t rank = 1;
  uint32_t dims = 0;  // Graph::dimensions[dims…]: the lengths, then (offset shapes) the lower bounds
  bool hasLowerBounds() const { return shape >= ArrayShape::SingleOffset; }
};

struct Object {
  enum class Kind : uint8_t { Class, String, Array };
  Kind kind = Kind::Class;
  RecordType record = RecordType::ClassWithId;
  int32_t id = 0;
  uint32_t offset = 0;  // of the record in the stream
  uint32_t info = 0;    // Class: index into Graph::classes; Array: into Graph::arrays
  Text text;            // String
  // Graph::values[first…first+count): class members in member order, or array elements.
  uint32_t first = 0;
  uint32_t count = 0;
};

// A remoting MethodCall or MethodReturn record with its inline parts.
struct Message {
  RecordType record = RecordType::MethodCall;
  uint32_t offset = 0;
  uint32_t flags = 0;
  Text methodName, typeName;  // MethodCall
  bool hasCallContext = false;
  Text callContext;
  Value returnValue;          // MethodReturn with ReturnValueInline
  std::vector<Value> args;    // ArgsInline
};

class Graph {
 public:
  Graph() = default;
  Graph(Graph&&) = default;
  Graph& operator=(Graph&&) = default;
  Graph(const Graph&) = delete;
  Graph& operator=(const Graph&) = delete;

  int32_t rootId = 0;
  int32_t headerId = 0;
  // The stream; Text refers into it. It is ownedBytes, or the caller's (ReadOptions::borrowBytes).
  std::span<const uint8_t> bytes;
  std::vector<uint8_t> ownedBytes;
  std::vector<Object> objects;
  std::vector<Value> values;        // of all objects, each object's in one run
  std::vector<int32_t> dimensions;  // of all arrays
  std::vector<ClassInfo> classes;
  std::vector<ArrayInfo> arrays;
  std::vector<Library> libraries;
  std::vector<Message> messages;

  std::string_view text(Text t) const {
    return {reinterpret_cast<const char*>(bytes.data()) + t.offset, t.size};
  }
  // The object with stream id `id`, or null.
  const Object* find(int32_t id) const;
  const Object* root() const { return find(rootId); }
  // The object a value refers to, or null for anything else.
  const Object* deref(const Value& v) const {
    return v.kind == Value::Kind::Object ? &objects[v.object] : nullptr;
  }
  std::span<const Value> valuesOf(const Object& o) const { return {values.data() + o.first, o.count}; }
  const ClassInfo& classOf(const Object& o) const { return classes[o.info]; }
  const ArrayInfo& arrayOf(const Object& o) const { return arrays[o.info]; }
  std::span<const int32_t> lengths(const ArrayInfo& a) const { return {dimensions.data() + a.dims, a.rank}; }
  std::span<const int32_t> lowerBounds(const ArrayInfo& a) const {
    return a.hasLowerBounds() ? std::span<const int32_t>(dimensions.data() + a.dims + a.rank, a.rank)
                              : std::span<const int32_t>();
  }
  // A one-dimensional array with lower bound 0 (what the ArraySingle… records hold).
  bool isSingleArray(const Object& o) const {
    return o.kind == Object::Kind::Array && arrays[o.info].shape == ArrayShape::Single && arrays[o.info].rank == 1;
  }
  std::string_view className(const Object& o) const { return text(classes[o.info].name); }
  std::string_view string(const Object& o) const { return text(o.text); }
  // Index of the member named `name` in a class object, or -1. `hint` is tried first.
  int memberIndex(const Object& o, std::string_view name, int hint = -1) const;
  // A class object's member value by name, or null when there is no such member.
  const Value* member(const Object& o, std::string_view name, int hint = -1) const;
  // The library of a non-system class, or null.
  const Library* library(int32_t id) const;

  // Sorted (id, index) pairs; filled by the reader.
  std::vector<std::pair<int32_t, uint32_t>> byId;
};

}  // namespace nrbf
