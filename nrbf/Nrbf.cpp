/*
 * Turns format codes into names for display and answers lookups on a finished object graph.
 * Objects refer to their metadata and values by index into the graph's shared vectors, so a lookup
 * goes from stream id to object, then to its class, then to a slot in the values. Returned
 * pointers lead into those vectors and hold only while the vectors are not changed.
 */
#include "nrbf/Nrbf.h"

#include <algorithm>

namespace nrbf {

// Takes the raw byte because a stream can hold codes outside the enum; those match no case and
// reach the fallback text.
const char* recordTypeName(uint8_t code) {
  switch (static_cast<RecordType>(code)) {
    case RecordType::SerializedStreamHeader: return "SerializationHeader";
    case RecordType::ClassWithId: return "ClassWithId";
    case RecordType::SystemClassWithMembers: return "SystemClassWithMembers";
    case RecordType::ClassWithMembers: return "ClassWithMembers";
    case RecordType::SystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
    case RecordType::ClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
    case RecordType::BinaryObjectString: return "BinaryObjectString";
    case RecordType::BinaryArray: return "BinaryArray";
    case RecordType::MemberPrimitiveTyped: return "MemberPrimitiveTyped";
    case RecordType::MemberReference: return "MemberReference";
    case RecordType::ObjectNull: return "ObjectNull";
    case RecordType::MessageEnd: return "MessageEnd";
    case RecordType::BinaryLibrary: return "BinaryLibrary";
    case RecordType::ObjectNullMultiple256: return "ObjectNullMultiple256";
    case RecordType::ObjectNullMultiple: return "ObjectNullMultiple";
    case RecordType::ArraySinglePrimitive: return "ArraySinglePrimitive";
    case RecordType::ArraySingleObject: return "ArraySingleObject";
    case RecordType::ArraySingleString: return "ArraySingleString";
    case RecordType::MethodCall: return "MethodCall";
    case RecordType::MethodReturn: return "MethodReturn";
  }
  return "unknown record type";
}

const char* primitiveTypeName(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
    case PrimitiveType::Null: return "Null";
    case PrimitiveType::String: return "String";
    // None is no valid code, so it shares the fallback with unlisted values.
    case PrimitiveType::None: break;
  }
  return "invalid primitive type";
}

const char* binaryTypeName(BinaryType t) {
  switch (t) {
    case BinaryType::Primitive: return "Primitive";
    case BinaryType::String: return "String";
    case BinaryType::Object: return "Object";
    case BinaryType::SystemClass: return "SystemClass";
    case BinaryType::Class: return "Class";
    case BinaryType::ObjectArray: return "ObjectArray";
    case BinaryType::StringArray: return "StringArray";
    case BinaryType::PrimitiveArray: return "PrimitiveArray";
  }
  return "invalid binary type";
}

// Code 4 is a gap in the enum between Char and Decimal.
bool isValidPrimitive(uint8_t code) { return code >= 1 && code <= 18 && code != 4; }

const Object* Graph::find(int32_t id) const {
  // Needs byId sorted. Index 0 makes the key the smallest possible pair for its id: with (1,0),
  // (5,2), (9,1), looking for 5 lands on (5,2) and gives objects[2], while 6 lands on (9,1) and
  // gives null.
  auto it = std::lower_bound(byId.begin(), byId.end(), std::pair<int32_t, uint32_t>{id, 0});
  if (it == byId.end() || it->first != id) return nullptr;
  return &objects[it->second];
}

int Graph::memberIndex(const Object& o, std::string_view name, int hint) const {
  // The kind must be checked first, since info indexes arrays, not classes, when the object is an
  // array.
  if (o.kind != Object::Kind::Class) return -1;
  const auto& members = classes[o.info].members;
  // A hint is only a shortcut, for instance the index found in an earlier object of the same
  // class. It is checked for range and name, so a wrong one costs just the scan below.
  if (hint >= 0 && static_cast<size_t>(hint) < members.size() && text(members[hint].name) == name)
    return hint;
  for (size_t i = 0; i < members.size(); ++i)
    if (text(members[i].name) == name) return static_cast<int>(i);
  return -1;
}

const Value* Graph::member(const Object& o, std::string_view name, int hint) const {
  int i = memberIndex(o, name, hint);
  // Values lie in member order: with first at 40, member 2 is values[42]. A member that holds null
  // still gives a pointer, to a Null value; only a missing name gives nullptr.
  return i < 0 ? nullptr : &values[o.first + static_cast<uint32_t>(i)];
}

const Library* Graph::library(int32_t id) const {
  // Library ids come from the stream and are not positions in the vector, hence the search.
  for (const auto& l : libraries)
    if (l.id == id) return &l;
  return nullptr;
}

}  // namespace nrbf
