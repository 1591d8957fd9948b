/*
 * Converts the save record to and from a .NET binary serialization stream. Reading parses the
 * bytes into an object graph, binds each field to a member of the root by name, and checks a
 * value's type before copying it. Writing emits a fixed prefix, the member values, the list
 * records and then their arrays. Both directions walk the fields through SaveData::visit, and the
 * bound positions are counted along with it, so its order has to agree with kSaveFieldNames. Input
 * that does not fit is reported as SaveFormatError.
 */
#include "game/core/SaveCodec.h"

#include <cstring>
#include <type_traits>
#include <unordered_map>

#include "nrbf/Utf8.h"
#include "nrbf/Writer.h"

namespace sr {

using nrbf::BinaryType;
using nrbf::Graph;
using nrbf::Object;
using nrbf::PrimitiveType;
using nrbf::TypeRef;
using nrbf::Value;

namespace {

// None marks a type without a primitive form. Schema's static_assert turns it into a compile
// error, so a new kind of field cannot slip through unhandled.
template <class T>
constexpr PrimitiveType primitiveOf() {
  if constexpr (std::is_same_v<T, int64_t>) return PrimitiveType::Int64;
  if constexpr (std::is_same_v<T, int32_t>) return PrimitiveType::Int32;
  if constexpr (std::is_same_v<T, float>) return PrimitiveType::Single;
  if constexpr (std::is_same_v<T, bool>) return PrimitiveType::Boolean;
  return PrimitiveType::None;
}

// Each field's member type, in field order.
struct Schema {
  std::array<nrbf::MemberSpec, kSaveFieldCount> members;
  // Member types by name, for streams whose class record lists names without types. The keys are
  // views, so the name text must outlive the map.
  std::unordered_map<std::string_view, TypeRef> untyped;

  Schema() {
    size_t i = 0;
    SaveData{}.visit([&](const char* name, const auto& field) {
      using T = std::decay_t<decltype(field)>;
      nrbf::MemberSpec m;
      m.name = name;
      if constexpr (std::is_same_v<T, std::string>) {
        m.type = BinaryType::String;
      } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
        m.type = BinaryType::SystemClass;
        m.className = kStringListClass;
      } else if constexpr (std::is_same_v<T, std::vector<int32_t>>) {
        m.type = BinaryType::SystemClass;
        m.className = kIntListClass;
      } else {
        static_assert(primitiveOf<T>() != PrimitiveType::None, "a SaveData field of an unknown type");
        m.type = BinaryType::Primitive;
        m.primitive = primitiveOf<T>();
      }
      members[i++] = m;
      // A primitive stands inline and can only be read if its exact type is known. Strings and
      // lists are records that identify themselves, so Object is enough for them.
      untyped.emplace(m.name, TypeRef{m.type == BinaryType::Primitive ? BinaryType::Primitive : BinaryType::Object,
                                      m.primitive});
    });
  }
};

const Schema& schema() {
  static const Schema s;
  return s;
}

[[noreturn]] void fail(const std::string& what) { throw SaveFormatError(what); }

std::string describe(const Graph& g, const Value& v) {
  switch (v.kind) {
    case Value::Kind::Null:
      return "null";
    case Value::Kind::Primitive:
      return std::string("a ") + nrbf::primitiveTypeName(v.type) + " value";
    default:
      break;
  }
  // Only a value that is neither null nor primitive gets this far, and only then is v.object used
  // as an index.
  const Object& o = g.objects[v.object];
  switch (o.kind) {
    case Object::Kind::String:
      return "a string";
    case Object::Kind::Array:
      return "an array";
    case Object::Kind::Class:
      break;
  }
  return "a record of class \"" + std::string(g.className(o)) + "\"";
}

// `where` names the value for an error message; it is only called on failure.
template <class Where>
void readString(const Graph& g, const Value& v, Where&& where, std::string& out) {
  // A null string reads as empty, because the record's std::string has no null state.
  if (v.isNull()) {
    out.clear();
    return;
  }
  const Object* o = g.deref(v);
  if (!o || o->kind != Object::Kind::String) fail(where() + " is " + describe(g, v) + ", expected a string");
  out.assign(g.string(*o));
}

// Where a list class keeps `_items` and `_size`; lists of one type share their class.
struct ListLayouts {
  struct Entry {
    uint32_t cls = UINT32_MAX;
    int items = -1, size = -1;
  };
  // One slot for each of the two list types a record uses. A further class would overwrite the
  // slots in turn, which costs another lookup but not a wrong answer.
  std::array<Entry, 2> recent;
  size_t next = 0;

  // The reference is good until a later call reuses its slot, so use it before asking for another
  // list.
  const Entry& of(const Graph& g, const Object& list) {
    for (const auto& e : recent)
      if (e.cls == list.info) return e;
    Entry& e = recent[next++ % recent.size()];
    e = {list.info, g.memberIndex(list, "_items", 0), g.memberIndex(list, "_size", 1)};
    return e;
  }
};

// Rebuilds a vector from the members of a .NET List<T>. _items is the backing array and is often
// longer than the list, so _size decides how much counts: with 8 elements and a _size of 5, the
// last 3 are ignored. A null list reads as empty.
template <class T>
void readList(const Graph& g, const Value& v, std::string_view name, ListLayouts& layouts, std::vector<T>& out) {
  out.clear();
  if (v.isNull()) return;
  auto where = [name] { return "list '" + std::string(name) + "'"; };
  const Object* list = g.deref(v);
  if (!list || list->kind != Object::Kind::Class) fail(where() + " is " + describe(g, v) + ", expected a list");
  const auto& layout = layouts.of(g, *list);
  if (layout.items < 0 || layout.size < 0) fail(where() + " has no _items and _size members");
  const Value* items = &g.values[list->first + static_cast<uint32_t>(layout.items)];
  const Value* size = &g.values[list->first + static_cast<uint32_t>(layout.size)];
  if (!size->isPrimitive(PrimitiveType::Int32)) fail(where() + " has _size " + describe(g, *size) + ", expected Int32");
  const Object* array = g.deref(*items);
  if (!array || array->kind != Object::Kind::Array)
    fail(where() + " has _items " + describe(g, *items) + ", expected an array");
  const nrbf::ArrayInfo& info = g.arrayOf(*array);
  if (!g.isSingleArray(*array))
    fail(where() + " has _items that is not a one-dimensional array");
  const int32_t n = size->int32();
  const auto elements = g.valuesOf(*array);
  // _size comes from the file, so it is checked before it sizes a vector or indexes the array. The
  // negative test has to come first, since the cast would turn -1 into a huge number.
  if (n < 0 || static_cast<size_t>(n) > elements.size())
    fail(where() + " has _size " + std::to_string(n) + " but _items holds " + std::to_string(elements.size()));
  if constexpr (std::is_same_v<T, int32_t>) {
    out.reserve(static_cast<size_t>(n));
    // The element type belongs to the array as a whole, so one check covers every int32() call
    // below.
    if (info.element.binary != BinaryType::Primitive || info.element.primitive != PrimitiveType::Int32)
      fail(where() + " has _items that is not an Int32 array");
    for (int32_t i = 0; i < n; ++i) out.push_back(elements[static_cast<size_t>(i)].int32());
  } else {
    // An object array is accepted as well, since readString checks each entry by itself. Null
    // entries become empty strings.
    if (info.element.binary != BinaryType::String && info.element.binary != BinaryType::Object)
      fail(where() + " has _items that is not a string array");
    out.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
      readString(g, elements[static_cast<size_t>(i)], [&] { return where() + " entry"; }, out[static_cast<size_t>(i)]);
  }
}

// For each field, the index of the root member that holds it, or -1.
std::array<int, kSaveFieldCount> bindMembers(const Graph& g, const Object& root, SaveReadInfo* info) {
  std::array<int, kSaveFieldCount> at{};
  const auto& members = g.classOf(root).members;
  // The usual layout, all names in order: the names stand in the stream as one block.
  static const std::string block = [] {
    std::string b;
    // The stream puts a length before each name, and one byte holds it up to 127. A name of five
    // letters therefore becomes the byte 5 and the letters.
    for (auto n : kSaveFieldNames) b.append(1, static_cast<char>(n.size())).append(n);
    return b;
  }();
  // The offset points at the text, so the block begins one byte earlier, at the first length. The
  // range is checked before memcmp reads it. Any mismatch merely leads to the slower lookup by
  // name.
  bool inOrder = members.size() == kSaveFieldCount && members[0].name.offset >= 1 &&
                 members[0].name.offset - 1 + block.size() <= g.bytes.size() &&
                 std::memcmp(g.bytes.data() + members[0].name.offset - 1, block.data(), block.size()) == 0;
  if (inOrder) {
    for (size_t i = 0; i < kSaveFieldCount; ++i) at[i] = static_cast<int>(i);
    return at;
  }
  std::unordered_map<std::string_view, int> byName;
  for (size_t k = 0; k < members.size(); ++k) {
    std::string_view name = g.text(members[k].name);
    // emplace refuses a second equal name. Such a record is rejected, because nothing tells which
    // of the two values is the right one.
    if (!byName.emplace(name, static_cast<int>(k)).second)
      fail("SaveData has the member '" + std::string(name) + "' twice");
  }
  for (size_t i = 0; i < kSaveFieldCount; ++i) {
    auto it = byName.find(kSaveFieldNames[i]);
    // With -1, saveFromGraph skips the field and its default stays.
    at[i] = it == byName.end() ? -1 : it->second;
    if (it == byName.end()) {
      if (info) info->missingMembers.emplace_back(kSaveFieldNames[i]);
    } else {
      // Bound names leave the map, so those that remain belong to no field.
      byName.erase(it);
    }
  }
  // Walks the members instead of the map, whose order is arbitrary, so that unknown names are
  // reported in stream order.
  if (info)
    for (size_t k = 0; k < members.size(); ++k)
      if (byName.count(g.text(members[k].name))) info->unknownMembers.emplace_back(g.text(members[k].name));
  return at;
}

// List capacity after `n` Adds to a new List<T>.
int32_t listCapacity(size_t n) {
  if (n == 0) return 0;
  // The backing array starts at 4 and doubles: 3 items give 4, 5 give 8 and 9 give 16.
  size_t c = 4;
  while (c < n) c *= 2;
  return static_cast<int32_t>(c);
}

}  // namespace

const nrbf::ReadOptions& saveReadOptions() {
  static const nrbf::ReadOptions options = [] {
    nrbf::ReadOptions o;
    // 16 << 20 is 16 MiB. Together the limits bound the memory and work a damaged file can cost:
    // 1,048,576 records or array elements, 4,194,304 values and 64 levels of nesting.
    o.limits.maxInputBytes = size_t{16} << 20;
    o.limits.maxRecords = uint32_t{1} << 20;
    o.limits.maxArrayLength = uint32_t{1} << 20;
    o.limits.maxValues = uint64_t{1} << 22;
    o.limits.maxDepth = 64;
    // Supplies the types a class record leaves out. nullopt means that the member is not known
    // here either.
    o.untypedMembers = [](std::string_view cls, std::string_view member) -> std::optional<TypeRef> {
      if (cls == kSaveClassName) {
        const auto& u = schema().untyped;
        auto it = u.find(member);
        if (it == u.end()) return std::nullopt;
        return it->second;
      }
      // A list, whatever its type name says.
      if (member == "_items") return TypeRef{BinaryType::Object};
      if (member == "_size" || member == "_version") return TypeRef{BinaryType::Primitive, PrimitiveType::Int32};
      return std::nullopt;
    };
    return o;
  }();
  return options;
}

// Copies the graph's values into a new record that owns its strings and lists, so g may go away
// afterwards. info may be null; it only collects the names that did not match.
SaveData saveFromGraph(const Graph& g, SaveReadInfo* info) {
  const Object* root = g.root();
  if (!root) fail("the stream has no root object");
  if (root->kind != Object::Kind::Class)
    fail(std::string("the root object is ") + (root->kind == Object::Kind::String ? "a string" : "an array") +
         ", not SaveData");
  if (g.className(*root) != kSaveClassName)
    fail("the root object is of class \"" + std::string(g.className(*root)) + "\", not SaveData");

  const auto at = bindMembers(g, *root, info);
  ListLayouts layouts;
  SaveData d;
  size_t i = 0;
  d.visit([&](const char* name, auto& field) {
    using T = std::decay_t<decltype(field)>;
    const int k = at[i++];
    if (k < 0) return;
    const Value& v = g.values[root->first + static_cast<uint32_t>(k)];
    if constexpr (std::is_same_v<T, std::string>) {
      readString(g, v, [name] { return std::string("member '") + name + "'"; }, field);
    } else if constexpr (std::is_same_v<T, std::vector<std::string>> || std::is_same_v<T, std::vector<int32_t>>) {
      readList(g, v, name, layouts, field);
    } else {
      constexpr PrimitiveType want = primitiveOf<T>();
      // The type must match exactly. An Int32 found where the field is int64_t is an error and is
      // not widened.
      if (!v.isPrimitive(want))
        fail(std::string("member '") + name + "' is " + describe(g, v) + ", expected " + nrbf::primitiveTypeName(want));
      if constexpr (std::is_same_v<T, int64_t>) field = v.int64();
      if constexpr (std::is_same_v<T, int32_t>) field = v.int32();
      if constexpr (std::is_same_v<T, float>) field = v.single();
      if constexpr (std::is_same_v<T, bool>) field = v.boolean();
    }
  });
  return d;
}

SaveData decodeSave(std::span<const uint8_t> bytes, SaveReadInfo* info) {
  // The graph lives only in here: it may refer to the caller's bytes.
  static const nrbf::ReadOptions borrowing = [] {
    nrbf::ReadOptions o = saveReadOptions();
    o.borrowBytes = true;
    return o;
  }();
  std::string error;
  auto g = nrbf::tryRead(bytes, borrowing, &error);
  // A stream that cannot be parsed ends in the same exception type as a wrong value, so callers
  // need to catch only one.
  if (!g) throw SaveFormatError(error);
  return saveFromGraph(*g, info);
}

// Replaces whatever out held. clear keeps the vector's capacity, so a caller that passes the same
// vector again saves allocations.
void encodeSave(const SaveData& d, std::vector<uint8_t>& out) {
  // The stream up to the first member value never changes.
  static const std::vector<uint8_t> prefix = [] {
    std::vector<uint8_t> p;
    nrbf::Writer w(p);
    // The root takes id 1 and the library id 2, which is why the ids handed out below begin at 3.
    w.header(1);
    w.library(2, kSaveAssembly);
    w.classRecord(nrbf::RecordType::ClassWithMembersAndTypes, 1, kSaveClassName, schema().members, 2);
    return p;
  }();
  static const nrbf::MemberSpec stringListMembers[] = {
      {"_items", BinaryType::StringArray},
      {"_size", BinaryType::Primitive, PrimitiveType::Int32},
      {"_version", BinaryType::Primitive, PrimitiveType::Int32}};
  static const nrbf::MemberSpec intListMembers[] = {
      {"_items", BinaryType::PrimitiveArray, PrimitiveType::Int32},
      {"_size", BinaryType::Primitive, PrimitiveType::Int32},
      {"_version", BinaryType::Primitive, PrimitiveType::Int32}};

  // A list or array still to be written. One of the two pointers is set and tells the element
  // type; it points into d, which must not change before the end.
  struct Pending {
    int32_t id;
    const std::vector<std::string>* strings;
    const std::vector<int32_t>* ints;
  };
  // A field yields at most one list and a list at most one array, so neither queue can outgrow the
  // field count.
  std::array<Pending, kSaveFieldCount> lists{}, arrays{};
  size_t listCount = 0, arrayCount = 0;

  out.clear();
  out.reserve(prefix.size() + 2048);
  out.insert(out.end(), prefix.begin(), prefix.end());
  nrbf::Writer w(out);

  // Ids are handed out as objects are first met; strings are written where they are met,
  // everything else is queued and written after the record that refers to it.
  int32_t nextId = 3;
  // .NET's encoder turns what is not text into U+FFFD; a reader rejects invalid UTF-8.
  auto writeString = [&](const std::string& s) {
    const bool valid = nrbf::validUtf8(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    w.string(nextId++, valid ? std::string_view(s) : std::string_view(nrbf::toValidUtf8(s)));
  };
  d.visit([&](const char*, const auto& field) {
    using T = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<T, std::string>) {
      writeString(field);
    } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
      lists[listCount++] = {nextId, &field, nullptr};
      w.reference(nextId++);
    } else if constexpr (std::is_same_v<T, std::vector<int32_t>>) {
      lists[listCount++] = {nextId, nullptr, &field};
      w.reference(nextId++);
    } else if constexpr (std::is_same_v<T, bool>) {
      w.boolean(field);
    } else {
      // Copies the number's bytes as they lie in memory. The format is little-endian, so this
      // relies on a little-endian machine.
      w.raw(&field, sizeof field);
    }
  });

  // Empty lists share the runtime's one empty array per element type; the first list of
  // each type carries the metadata, later ones point to it.
  int32_t stringMeta = 0, intMeta = 0, emptyStrings = 0, emptyInts = 0;
  for (size_t i = 0; i < listCount; ++i) {
    const Pending& l = lists[i];
    const bool isString = l.strings != nullptr;
    // A reference, so that the id stored below is still there for the next list of the same type.
    // 0 can mean "none yet" because real ids begin at 3.
    int32_t& meta = isString ? stringMeta : intMeta;
    if (meta == 0) {
      meta = l.id;
      w.classRecord(nrbf::RecordType::SystemClassWithMembersAndTypes, l.id, isString ? kStringListClass : kIntListClass,
                    isString ? std::span<const nrbf::MemberSpec>(stringListMembers)
                             : std::span<const nrbf::MemberSpec>(intListMembers));
    } else {
      w.classWithId(l.id, meta);
    }
    const size_t n = isString ? l.strings->size() : l.ints->size();
    int32_t arrayId;
    // Say nextId is 10 and the string lists hold 0, 0 and 5 items: the first queues array 10, the
    // second points to 10 as well, and the third queues array 11.
    if (n == 0) {
      int32_t& empty = isString ? emptyStrings : emptyInts;
      if (empty == 0) {
        empty = nextId++;
        arrays[arrayCount++] = {empty, l.strings, l.ints};
      }
      arrayId = empty;
    } else {
      arrayId = nextId++;
      arrays[arrayCount++] = {arrayId, l.strings, l.ints};
    }
    w.reference(arrayId);
    // These are _size and _version. List<T> raises its version with every Add, so a list filled by
    // n Adds has n in both.
    w.i32(static_cast<int32_t>(n));
    w.i32(static_cast<int32_t>(n));
  }

  for (size_t i = 0; i < arrayCount; ++i) {
    const Pending& a = arrays[i];
    if (a.strings) {
      const auto& s = *a.strings;
      const int32_t capacity = listCapacity(s.size());
      w.arraySingleString(a.id, capacity);
      // The entries get their ids only here, after the ids of all lists and arrays have been given
      // out.
      for (const auto& item : s) writeString(item);
      // The array was announced with its full capacity, so the unused slots must be filled too: 5
      // strings in 8 slots need 3 nulls.
      w.nulls(static_cast<uint32_t>(capacity - static_cast<int32_t>(s.size())));
    } else {
      const auto& v = *a.ints;
      const int32_t capacity = listCapacity(v.size());
      w.arraySinglePrimitive(a.id, capacity, PrimitiveType::Int32);
      w.i32s(v);
      // Unused integer slots are zeros of 4 bytes each, so 5 values in 8 slots add 12 bytes.
      // Without them a reader would take the following record for array data.
      out.resize(out.size() + 4 * (static_cast<size_t>(capacity) - v.size()), 0);
    }
  }
  w.messageEnd();
}

// Allocates a new vector for each call; the form above suits a caller that keeps its buffer.
std::vector<uint8_t> encodeSave(const SaveData& d) {
  std::vector<uint8_t> out;
  encodeSave(d, out);
  return out;
}

}  // namespace sr
