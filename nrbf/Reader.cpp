/*
 * Turns a .NET binary-serialization (NRBF) byte stream into a Graph: flat vectors of objects,
 * values, classes, arrays and messages that point at one another by index, with text kept as
 * offsets into the bytes. A Parser works in two phases: it first reads records front to back,
 * using an explicit stack of frames instead of recursion, then resolves object ids to indexes once
 * every record is known, since a reference may come before its target. Lengths and counts are
 * checked against the remaining bytes or the configured limits before they size anything large.
 * Each failure throws an Error carrying a stream offset, which tryRead turns into a message.
 * Temporary buffers live in a per-thread Workspace that outlasts single reads.
 */
#include "nrbf/Reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>
#include <map>

#include "nrbf/Utf8.h"

static_assert(std::endian::native == std::endian::little, "the reader copies little-endian values");

namespace nrbf {

// Supplies member types for List records that were written without them. The test is on a prefix
// because the full name continues with the type arguments. `_items` is given as Object, the
// loosest slot, so an array of whatever element type passes the later slot check; an unknown class
// or member gives nullopt, which lets the caller refuse the record.
std::optional<TypeRef> genericListMemberType(std::string_view className, std::string_view member) {
  if (!className.starts_with("System.Collections.Generic.List`1")) return std::nullopt;
  if (member == "_items") return TypeRef{BinaryType::Object};
  if (member == "_size" || member == "_version")
    return TypeRef{BinaryType::Primitive, PrimitiveType::Int32};
  return std::nullopt;
}

namespace {

constexpr uint32_t kNoClass = UINT32_MAX;

// Bytes a bare primitive takes at least (Char and Decimal vary).
size_t primitiveMinSize(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
      return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
      return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
      return 8;
    default:
      return 1;
  }
}

// Fits a Text into the 64 bits of a primitive value: offset in the high half, size in the low
// half. Offset 16 with size 3 becomes 0x1000000003.
uint64_t packText(Text t) { return (uint64_t{t.offset} << 32) | t.size; }

std::string quoted(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    // The cast matters where char is signed: bytes of multi-byte UTF-8 would be negative there,
    // compare below 0x20 and be replaced along with the control characters.
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

// Stream id -> index. Ids come from the input, so no hashing that input could degrade:
// a few entries in place (the usual case), an ordered map beyond.
class IdIndex {
 public:
  const uint32_t* find(int32_t id) const {
    for (size_t i = 0; i < smallCount_; ++i)
      if (small_[i].first == id) return &small_[i].second;
    // Spares the map search while everything still fits in place.
    if (large_.empty()) return nullptr;
    auto it = large_.find(id);
    return it == large_.end() ? nullptr : &it->second;
  }
  // Returns false and keeps the old entry when the id is present; callers turn that into a "used
  // twice" error.
  bool insert(int32_t id, uint32_t value) {
    if (find(id)) return false;
    if (smallCount_ < small_.size()) {
      small_[smallCount_++] = {id, value};
    } else {
      large_.emplace(id, value);
    }
    return true;
  }

 private:
  std::array<std::pair<int32_t, uint32_t>, 16> small_{};
  size_t smallCount_ = 0;
  std::map<int32_t, uint32_t> large_;
};

// An object whose member values or elements are still to be read. Its values collect on
// the scratch stack from `base` and move to Graph::values when it is complete, so that every
// object's values are one run there.
struct Frame {
  uint32_t object;
  // Index of the next member or element to fill. The frame is complete when it equals `count`; a
  // null run can advance it by more than one.
  uint32_t next;
  uint32_t count;
  uint32_t cls;     // class index, or kNoClass for an array
  TypeRef element;  // arrays
  // Size of the scratch stack when the frame was pushed. Everything from here to the top belongs
  // to this frame once its children have finished.
  size_t base = 0;
};

// Buffers a read needs only while it runs, kept per thread so that reading allocates
// little beyond the graph itself.
struct Workspace {
  std::vector<Frame> stack;
  std::vector<Value> scratch;
  std::vector<uint32_t> table;  // id -> object index, when ids are dense
  std::vector<uint32_t> edgeStart, edges;
  std::vector<uint8_t> state;
  std::vector<std::pair<uint32_t, uint32_t>> path;

  // Empties the buffers but keeps their capacity, which is what makes the next read on this thread
  // cheap. It must run before each parse: an empty `table` also tells resolve() that ids are not
  // dense.
  void clear() {
    stack.clear();
    scratch.clear();
    table.clear();
    edgeStart.clear();
    edges.clear();
    state.clear();
    path.clear();
  }
  // After a huge input, give the memory back.
  void trim() {
    // Counted in elements, not bytes: a vector with room for more than 65536 entries is released,
    // a smaller one is kept for the next read.
    constexpr size_t keep = size_t{1} << 16;
    auto shrink = [](auto& v) {
      // Swapping with a fresh vector really frees the block; clear() alone would leave the
      // capacity in place.
      if (v.capacity() > keep) std::decay_t<decltype(v)>().swap(v);
    };
    shrink(stack), shrink(scratch), shrink(table), shrink(edgeStart), shrink(edges), shrink(state), shrink(path);
  }
};

// One parse of one stream. The bytes must already be set in the graph, since the constructor takes
// its pointer and size from there. Reading only moves `pos_` forward, and new objects are handled
// by index because the graph's vectors may reallocate as they grow.
class Parser {
 public:
  Parser(const ReadOptions& options, Graph& graph, Workspace& ws)
      : o_(options), g_(graph), d_(graph.bytes.data()), n_(graph.bytes.size()), stack_(ws.stack), scratch_(ws.scratch),
        table_(ws.table), ws_(ws) {}

  // The order is fixed: body() needs the position header() leaves behind, and resolve() needs the
  // complete object list. The trailing-byte check comes in between, so leftover input is reported
  // ahead of a bad reference.
  void run() {
    header();
    body();
    if (pos_ < n_ && !o_.allowTrailingBytes)
      fail(pos_, std::to_string(n_ - pos_) + " byte(s) after MessageEnd");
    resolve();
  }

 private:

  [[noreturn]] void fail(size_t at, const std::string& what) { throw Error(at, what); }

  size_t left() const { return n_ - pos_; }
  // Compares with what is left rather than adding to `pos_`, so a huge `k` cannot wrap around. As
  // `pos_` never passes `n_`, left() cannot wrap either.
  void need(size_t k) {
    if (k > left()) fail(pos_, "unexpected end of stream");
  }
  uint8_t u8() {
    need(1);
    return d_[pos_++];
  }
  uint16_t u16() {
    need(2);
    uint16_t v;
    // memcpy because the stream gives no alignment: a value may start at an odd address.
    std::memcpy(&v, d_ + pos_, 2);
    pos_ += 2;
    return v;
  }
  uint32_t u32() {
    need(4);
    uint32_t v;
    std::memcpy(&v, d_ + pos_, 4);
    pos_ += 4;
    return v;
  }
  int32_t i32() { return static_cast<int32_t>(u32()); }
  uint64_t u64() {
    need(8);
    uint64_t v;
    std::memcpy(&v, d_ + pos_, 8);
    pos_ += 8;
    return v;
  }

  // A length-prefixed UTF-8 string: 7 bits of the byte count per byte, 1 to 5 bytes.
  Text lps() {
    // Most strings are shorter than 128 bytes: a one-byte prefix.
    if (pos_ < n_ && d_[pos_] < 0x80 && size_t{d_[pos_]} < n_ - pos_) {
      const uint32_t len = d_[pos_];
      const size_t at = pos_ + 1;
      if (!validUtf8(d_ + at, len)) fail(at, "string is not valid UTF-8");
      pos_ = at + len;
      return Text{static_cast<uint32_t>(at), len};
    }
    size_t start = pos_;
    uint32_t len = 0;
    for (int i = 0;; ++i) {
      uint8_t b = u8();
      if (i == 4) {
        // Four bytes have given 28 bits, so the fifth may add only three more. That caps the
        // length at 2^31 - 1 and also refuses a continuation bit here, which ends the prefix at
        // five bytes.
        if (b > 0x07) fail(start, "bad string length prefix");
        len |= uint32_t{b} << 28;
        break;
      }
      // Low bits come first: the bytes 0x80 0x01 give 0 | (1 << 7) = 128.
      len |= uint32_t{b & 0x7Fu} << (7 * i);
      if ((b & 0x80) == 0) break;
    }
    if (len > left())
      fail(start, "string of " + std::to_string(len) + " bytes passes the end of the stream");
    if (!validUtf8(d_ + pos_, len)) fail(pos_, "string is not valid UTF-8");
    Text t{static_cast<uint32_t>(pos_), len};
    pos_ += len;
    return t;
  }

  // Called for every record type byte that body() reads, nested ones included, so the limit covers
  // the whole stream.
  void countRecord(size_t at) {
    if (++records_ > o_.limits.maxRecords)
      fail(at, "more than " + std::to_string(o_.limits.maxRecords) + " records");
  }
  // Counts members and elements when they are announced, before they are read. This is what bounds
  // null runs and repeated ClassWithId records, where a few bytes can stand for many values. The
  // 64-bit sum fails as soon as it passes the limit, so it has no chance to wrap.
  void countValues(size_t at, uint64_t k) {
    values_ += k;
    if (values_ > o_.limits.maxValues)
      fail(at, "more than " + std::to_string(o_.limits.maxValues) + " values in the stream");
  }

  // Null and String are valid codes only where a value carries its own type code, as in method
  // arguments. Member and element types must name a primitive that has a bare encoding.
  PrimitiveType primitiveCode(bool allowNullAndString) {
    size_t at = pos_;
    uint8_t p = u8();
    if (!isValidPrimitive(p) ||
        (!allowNullAndString && (p == uint8_t(PrimitiveType::Null) || p == uint8_t(PrimitiveType::String))))
      fail(at, "bad primitive type " + std::to_string(p));
    return static_cast<PrimitiveType>(p);
  }

  // Returns the raw bits of one value without its type code: Single and Double keep their bit
  // patterns, Char becomes its code point, and Decimal, which the stream holds as text, becomes a
  // packed Text. Signed types are not sign-extended: an Int16 of -1 returns 0xFFFF.
  uint64_t primitive(PrimitiveType t) {
    switch (t) {
      case PrimitiveType::Boolean:
      case PrimitiveType::Byte:
      case PrimitiveType::SByte:
        return u8();
      case PrimitiveType::Char: {
        // Makes a stream that stops here report its end instead of bad UTF-8.
        need(1);
        uint32_t cp;
        size_t len = decodeUtf8(d_ + pos_, left(), &cp);
        if (len == 0) fail(pos_, "Char is not valid UTF-8");
        pos_ += len;
        return cp;
      }
      case PrimitiveType::Decimal: {
        size_t at = pos_;
        Text t = lps();
        if (!validDecimal(g_.text(t))) fail(at, "bad Decimal " + quoted(g_.text(t)));
        return packText(t);
      }
      case PrimitiveType::Int16:
      case PrimitiveType::UInt16:
        return u16();
      case PrimitiveType::Int32:
      case PrimitiveType::UInt32:
      case PrimitiveType::Single:
        return u32();
      case PrimitiveType::Int64:
      case PrimitiveType::UInt64:
      case PrimitiveType::Double:
      case PrimitiveType::TimeSpan:
      case PrimitiveType::DateTime:
        return u64();
      default:
        fail(pos_, std::string("no bare value for primitive type ") + primitiveTypeName(t));
    }
  }

  // Accepts an optional sign, digits and at most one point, with 1 to 64 digits in total.
  // "-12.50", ".5" and "5." pass; "", "+", "1e5" and text with spaces do not, since `i` must reach
  // the end.
  static bool validDecimal(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
      ++i;
      while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    return digits > 0 && digits <= 64 && i == s.size();
  }

  // Reads the extra data that follows a binary type code, which depends on the code: a primitive
  // code, a class name, or a class name with a library id. The other codes have none, so nothing
  // is consumed for them. Whether the library exists is checked later, in resolve().
  TypeRef typeInfo(BinaryType b) {
    TypeRef t;
    t.binary = b;
    switch (b) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        t.primitive = primitiveCode(false);
        break;
      case BinaryType::SystemClass:
        t.className = lps();
        break;
      case BinaryType::Class:
        t.className = lps();
        t.libraryId = i32();
        break;
      default:
        break;
    }
    return t;
  }

  BinaryType binaryType() {
    size_t at = pos_;
    uint8_t b = u8();
    if (b > 7) fail(at, "bad binary type " + std::to_string(b));
    return static_cast<BinaryType>(b);
  }

  void header() {
    if (n_ == 0) fail(0, "empty stream");
    if (d_[0] != 0) fail(0, "stream does not begin with a SerializationHeader record");
    pos_ = 1;
    g_.rootId = i32();
    g_.headerId = i32();
    int32_t major = i32(), minor = i32();
    if (major != 1 || minor != 0)
      fail(9, "unsupported version " + std::to_string(major) + "." + std::to_string(minor));
  }

  // Appends an object and returns its index, which stays valid while the vector grows; a reference
  // would not. Only id 0 is refused here. Duplicate ids are found in one pass by indexIds().
  uint32_t newObject(Object::Kind kind, RecordType record, int32_t id, size_t at) {
    if (id == 0) fail(at, std::string(recordTypeName(uint8_t(record))) + " with object id 0");
    Object& o = g_.objects.emplace_back();
    o.kind = kind;
    o.record = record;
    o.id = id;
    o.offset = static_cast<uint32_t>(at);
    return static_cast<uint32_t>(g_.objects.size() - 1);
  }

  void library(size_t at) {
    Library lib;
    lib.id = i32();
    lib.name = lps();
    // The index recorded is the current size, the place push_back fills two lines below, so the
    // two steps must stay together.
    if (!libById_.insert(lib.id, static_cast<uint32_t>(g_.libraries.size())))
      fail(at, "library id " + std::to_string(lib.id) + " used twice");
    g_.libraries.push_back(lib);
  }

  // Reads an object record's head (everything but member values and non-primitive
  // elements). Returns the object's index; *frame is set when values are to follow.
  uint32_t objectRecord(uint8_t type, size_t at, bool* hasFrame, Frame* frame) {
    *hasFrame = false;
    auto rt = static_cast<RecordType>(type);
    switch (rt) {
      case RecordType::ClassWithId: {
        int32_t id = i32();
        int32_t metaId = i32();
        // The metadata id names an earlier class record, which must already have been read: unlike
        // object references, this one is needed at once to know the member layout.
        const uint32_t* cls = metaById_.find(metaId);
        if (!cls) fail(at, "ClassWithId refers to unknown metadata " + std::to_string(metaId));
        return classObject(rt, id, *cls, at, hasFrame, frame);
      }
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes: {
        int32_t id = i32();
        uint32_t cls = classInfo(rt, id, at);
        return classObject(rt, id, cls, at, hasFrame, frame);
      }
      case RecordType::BinaryObjectString: {
        int32_t id = i32();
        Text t = lps();
        uint32_t idx = newObject(Object::Kind::String, rt, id, at);
        g_.objects[idx].text = t;
        return idx;
      }
      case RecordType::ArraySinglePrimitive: {
        int32_t id = i32();
        uint32_t len = arrayLength(at);
        PrimitiveType p = primitiveCode(false);
        TypeRef elem{BinaryType::Primitive, p};
        // The dimension goes in first because arrayObject() finds its start by counting back from
        // the end of the list.
        g_.dimensions.push_back(static_cast<int32_t>(len));
        uint32_t idx = arrayObject(rt, id, at, ArrayShape::Single, elem, 1);
        primitiveElements(idx, len, p, at);
        return idx;
      }
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: {
        int32_t id = i32();
        uint32_t len = arrayLength(at);
        TypeRef elem{rt == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object};
        g_.dimensions.push_back(static_cast<int32_t>(len));
        uint32_t idx = arrayObject(rt, id, at, ArrayShape::Single, elem, 1);
        elementFrame(idx, len, elem, hasFrame, frame);
        return idx;
      }
      case RecordType::BinaryArray:
        return binaryArray(at, hasFrame, frame);
      default:
        fail(at, std::string(recordTypeName(type)) + " is not an object record");
    }
  }

  // Reads a class layout and registers it under the id of the object that carries it, so that
  // later ClassWithId records can share it. The member values are not read here; classObject()
  // sets up the frame for them.
  uint32_t classInfo(RecordType rt, int32_t id, size_t at) {
    bool typed = rt == RecordType::SystemClassWithMembersAndTypes || rt == RecordType::ClassWithMembersAndTypes;
    bool system = rt == RecordType::SystemClassWithMembers || rt == RecordType::SystemClassWithMembersAndTypes;
    ClassInfo ci;
    ci.objectId = id;
    ci.typed = typed;
    ci.system = system;
    ci.name = lps();
    size_t countAt = pos_;
    int32_t count = i32();
    // Every member takes at least its name's length byte.
    if (count < 0 || static_cast<size_t>(count) > left())
      fail(countAt, "bad member count " + std::to_string(count));
    ci.members.resize(static_cast<size_t>(count));
    for (auto& m : ci.members) m.name = lps();
    if (typed) {
      // Two passes, because the stream lists the type codes of all members first and only then the
      // extra data for those that need it.
      for (auto& m : ci.members) m.type.binary = binaryType();
      for (auto& m : ci.members) m.type = typeInfo(m.type.binary);
    } else {
      for (auto& m : ci.members) {
        std::optional<TypeRef> t;
        // Without types in the record, only the caller's function can say how many bytes a member
        // takes. With no answer the read has to stop, as nothing after this point could be found.
        if (o_.untypedMembers) t = o_.untypedMembers(g_.text(ci.name), g_.text(m.name));
        if (!t)
          fail(at, "class record without member types for " + quoted(g_.text(ci.name)) + " member " +
                       quoted(g_.text(m.name)) + ", whose layout is unknown");
        // Only these two fields are taken over. A class name is an offset into this stream's
        // bytes, so one from the callback would have no meaning here.
        m.type.binary = t->binary;
        m.type.primitive = t->primitive;
        // The reader would later ask primitive() for a bare value of this type, so the callback's
        // answer must meet the same rule primitiveCode(false) applies to the stream.
        if (t->binary == BinaryType::Primitive &&
            (!isValidPrimitive(uint8_t(t->primitive)) || t->primitive == PrimitiveType::Null ||
             t->primitive == PrimitiveType::String))
          fail(at, "untyped member " + quoted(g_.text(m.name)) + " resolved to no bare primitive");
      }
    }
    if (!system) {
      size_t libAt = pos_;
      // The class's own library must have been declared before this record. Libraries named by
      // member types may come later and are checked in resolve().
      ci.libraryId = i32();
      if (!libById_.find(ci.libraryId))
        fail(libAt, "class " + quoted(g_.text(ci.name)) + " refers to unknown library " +
                        std::to_string(ci.libraryId));
    }
    uint32_t cls = static_cast<uint32_t>(g_.classes.size());
    if (!metaById_.insert(id, cls)) fail(at, "object id " + std::to_string(id) + " used twice");
    g_.classes.push_back(std::move(ci));
    return cls;
  }

  // Shared by records that bring their layout and those that reuse one. A class without members
  // gets no frame, as there is nothing to wait for.
  uint32_t classObject(RecordType rt, int32_t id, uint32_t cls, size_t at, bool* hasFrame, Frame* frame) {
    uint32_t count = static_cast<uint32_t>(g_.classes[cls].members.size());
    countValues(at, count);
    uint32_t idx = newObject(Object::Kind::Class, rt, id, at);
    g_.objects[idx].info = cls;
    if (count > 0) {
      *hasFrame = true;
      *frame = Frame{idx, 0, count, cls, {}};
    }
    return idx;
  }

  uint32_t arrayLength(size_t at) {
    size_t lenAt = pos_;
    int32_t len = i32();
    if (len < 0) fail(lenAt, "negative array length " + std::to_string(len));
    if (static_cast<uint32_t>(len) > o_.limits.maxArrayLength)
      fail(lenAt, "array of " + std::to_string(len) + " elements exceeds the limit of " +
                      std::to_string(o_.limits.maxArrayLength));
    countValues(at, static_cast<uint32_t>(len));
    return static_cast<uint32_t>(len);
  }

  // The array's dimensions are the last `rank` (or 2 × rank, with lower bounds) entries of
  // Graph::dimensions.
  uint32_t arrayObject(RecordType rt, int32_t id, size_t at, ArrayShape shape, TypeRef elem, uint32_t rank) {
    uint32_t idx = newObject(Object::Kind::Array, rt, id, at);
    g_.objects[idx].info = static_cast<uint32_t>(g_.arrays.size());
    // Shapes from SingleOffset on also store lower bounds, after the lengths. A rank 2 array of
    // that sort owns four entries: if the list now holds 10, its dimensions start at 6.
    const uint32_t stored = shape >= ArrayShape::SingleOffset ? 2 * rank : rank;
    g_.arrays.push_back(ArrayInfo{shape, elem, rank, static_cast<uint32_t>(g_.dimensions.size() - stored)});
    return idx;
  }

  // Reads all elements in one go into Graph::values. An enclosing object may be half read at this
  // point, but its values are still on the scratch stack, so they do not get mixed with these.
  void primitiveElements(uint32_t idx, uint32_t len, PrimitiveType p, size_t at) {
    size_t size = primitiveMinSize(p);
    // Multiplied in 64 bits and checked before the resize: 1000 Doubles need 8000 bytes to be
    // present. For Char and Decimal this is only a lower bound, and primitive() checks each value
    // as it reads.
    if (uint64_t{len} * size > left())
      fail(at, "array of " + std::to_string(len) + " " + primitiveTypeName(p) +
                   " values cannot fit in the stream");
    // Complete at once: straight into the graph's values.
    auto& vals = g_.values;
    const size_t first = vals.size();
    g_.objects[idx].first = static_cast<uint32_t>(first);
    g_.objects[idx].count = len;
    vals.resize(first + len);
    // For these types the 4-byte minimum is the exact size, so the check above has proved that all
    // the bytes are there and the loop can copy without testing each one.
    if (p == PrimitiveType::Int32 || p == PrimitiveType::Single || p == PrimitiveType::UInt32) {
      const uint8_t* s = d_ + pos_;
      for (uint32_t i = 0; i < len; ++i) {
        uint32_t x;
        std::memcpy(&x, s + 4 * size_t{i}, 4);
        vals[first + i] = Value::primitive(p, x);
      }
      pos_ += 4 * size_t{len};
      return;
    }
    for (uint32_t i = 0; i < len; ++i) vals[first + i] = Value::primitive(p, primitive(p));
  }

  // Null runs let few bytes stand for many elements: nothing is reserved for `len`, the
  // values grow as they are read.
  void elementFrame(uint32_t idx, uint32_t len, TypeRef elem, bool* hasFrame, Frame* frame) {
    if (len > 0) {
      *hasFrame = true;
      *frame = Frame{idx, 0, len, kNoClass, elem};
    }
  }

  // The general array record: any shape, 1 to 32 dimensions, optional lower bounds. Primitive
  // elements are read at once; others are left to a frame that treats the array as one flat run of
  // elements.
  uint32_t binaryArray(size_t at, bool* hasFrame, Frame* frame) {
    int32_t id = i32();
    size_t shapeAt = pos_;
    uint8_t shapeCode = u8();
    if (shapeCode > 5) fail(shapeAt, "bad array shape " + std::to_string(shapeCode));
    auto shape = static_cast<ArrayShape>(shapeCode);
    size_t rankAt = pos_;
    int32_t rank = i32();
    bool multi = shape == ArrayShape::Rectangular || shape == ArrayShape::RectangularOffset;
    // Only the two rectangular shapes may have more than one dimension.
    if (rank < 1 || rank > 32 || (!multi && rank != 1))
      fail(rankAt, "bad array rank " + std::to_string(rank));
    const size_t dims = g_.dimensions.size();
    uint64_t total = 1;
    for (int32_t k = 0; k < rank; ++k) {
      size_t lAt = pos_;
      int32_t l = i32();
      g_.dimensions.push_back(l);
      if (l < 0) fail(lAt, "negative array length " + std::to_string(l));
      // Lengths of 3 and 4 give 12 elements. Testing the limit after every factor keeps the 64-bit
      // product from overflowing, because the next length is below 2^31.
      total *= static_cast<uint64_t>(l);
      if (total > o_.limits.maxArrayLength)
        fail(lAt, "array of more than " + std::to_string(o_.limits.maxArrayLength) + " elements");
    }
    if (shape >= ArrayShape::SingleOffset) {
      for (int32_t k = 0; k < rank; ++k) {
        size_t bAt = pos_;
        int32_t lower = i32();
        // The highest index must fit in 32 bits: a lower bound of 2147483647 is fine with length
        // 1, but with length 2 the last index would be 2147483648. The sum is done in 64 bits so
        // that it can be tested at all.
        if (int64_t{lower} + g_.dimensions[dims + static_cast<size_t>(k)] - 1 > INT32_MAX)
          fail(bAt, "array bounds overflow");
        g_.dimensions.push_back(lower);
      }
    }
    TypeRef elem = typeInfo(binaryType());
    uint32_t len = static_cast<uint32_t>(total);
    countValues(at, len);
    uint32_t idx = arrayObject(RecordType::BinaryArray, id, at, shape, elem, static_cast<uint32_t>(rank));
    if (elem.binary == BinaryType::Primitive)
      primitiveElements(idx, len, elem.primitive, at);
    else
      elementFrame(idx, len, elem, hasFrame, frame);
    return idx;
  }

  // A value preceded by its own type code, as used for inline arguments and return values. Null
  // has no bytes after the code, and String is a length-prefixed text that primitive() does not
  // handle.
  Value valueWithCode() {
    PrimitiveType p = primitiveCode(true);
    if (p == PrimitiveType::Null) return Value::null();
    if (p == PrimitiveType::String) return Value::primitive(p, packText(lps()));
    return Value::primitive(p, primitive(p));
  }

  Text stringWithCode() {
    size_t at = pos_;
    if (u8() != uint8_t(PrimitiveType::String)) fail(at, "expected a string value with code 18");
    return lps();
  }

  // Reads a method call or return record. The flags decide which parts follow, and the parts have
  // a fixed order: names or return value, then call context, then arguments.
  void message(uint8_t type, size_t at) {
    using namespace message;
    Message m;
    m.record = static_cast<RecordType>(type);
    m.offset = static_cast<uint32_t>(at);
    size_t flagsAt = pos_;
    m.flags = u32();
    const uint32_t known = 0x3FFF | GenericMethod;
    const uint32_t argBits = NoArgs | ArgsInline | ArgsIsArray | ArgsInArray;
    const uint32_t contextBits = NoContext | ContextInline | ContextInArray;
    const uint32_t returnBits = NoReturnValue | ReturnValueVoid | ReturnValueInline | ReturnValueInArray;
    bool call = m.record == RecordType::MethodCall;
    // Within each group the flags exclude one another, hence at most one bit: NoArgs together with
    // ArgsInline has a popcount of 2 and is refused. Return and exception flags belong to returns
    // only, method signature and generic method flags to calls only.
    if ((m.flags & ~known) || std::popcount(m.flags & argBits) > 1 ||
        std::popcount(m.flags & contextBits) > 1 || std::popcount(m.flags & returnBits) > 1 ||
        (call && (m.flags & (returnBits | ExceptionInArray))) ||
        (!call && (m.flags & (MethodSignatureInArray | GenericMethod))))
      fail(flagsAt, "bad message flags " + std::to_string(m.flags));
    if (call) {
      m.methodName = stringWithCode();
      m.typeName = stringWithCode();
    } else if (m.flags & ReturnValueInline) {
      m.returnValue = valueWithCode();
    }
    if (m.flags & ContextInline) {
      m.hasCallContext = true;
      m.callContext = stringWithCode();
    }
    if (m.flags & ArgsInline) {
      size_t lenAt = pos_;
      int32_t n = i32();
      // Each argument takes at least its type code byte, so a count above the bytes left is
      // impossible; this is checked before the reserve.
      if (n < 0 || static_cast<size_t>(n) > left() || static_cast<uint32_t>(n) > o_.limits.maxArrayLength)
        fail(lenAt, "bad argument count " + std::to_string(n));
      countValues(at, static_cast<uint32_t>(n));
      m.args.reserve(static_cast<size_t>(n));
      for (int32_t k = 0; k < n; ++k) m.args.push_back(valueWithCode());
    }
    g_.messages.push_back(std::move(m));
  }

  // The base is taken here, after the caller has put the new object's index among its parent's
  // values, so that index stays below the child's range.
  void pushFrame(const Frame& f, size_t at) {
    if (stack_.size() >= o_.limits.maxDepth)
      fail(at, "records nested more than " + std::to_string(o_.limits.maxDepth) + " deep");
    stack_.push_back(f);
    stack_.back().base = scratch_.size();
  }

  // Moves the finished object's values from the top of the scratch stack to Graph::values as one
  // run. Children finish before their parents: if a parent had 3 values on scratch when the child
  // started at base 3, the child's values are cut back to 3 and the parent goes on from there.
  void finishFrame() {
    const Frame& f = stack_.back();
    Object& o = g_.objects[f.object];
    o.first = static_cast<uint32_t>(g_.values.size());
    o.count = f.count;
    g_.values.insert(g_.values.end(), scratch_.begin() + static_cast<std::ptrdiff_t>(f.base), scratch_.end());
    scratch_.resize(f.base);
    stack_.pop_back();
  }

  // An early check by record type alone. An array slot takes any of the array records here; fits()
  // compares shape and element type in resolve(), for inline objects as well as for references.
  static bool acceptsInline(BinaryType slot, uint8_t record) {
    auto r = static_cast<RecordType>(record);
    switch (slot) {
      case BinaryType::String:
        return r == RecordType::BinaryObjectString;
      case BinaryType::ObjectArray:
      case BinaryType::StringArray:
      case BinaryType::PrimitiveArray:
        return r == RecordType::BinaryArray || r == RecordType::ArraySinglePrimitive ||
               r == RecordType::ArraySingleObject || r == RecordType::ArraySingleString;
      default:
        return true;
    }
  }

  // The main loop. With no open frame it expects a top-level record; otherwise it fills the next
  // slot of the innermost frame. A nested object pushes its own frame and is completed before its
  // parent continues, so nesting depth uses heap memory and not the call stack.
  void body() {
    for (;;) {
      if (stack_.empty()) {
        size_t at = pos_;
        uint8_t t = u8();
        countRecord(at);
        switch (static_cast<RecordType>(t)) {
          // Accepted only between complete objects. Inside a frame this record falls to the "value
          // was expected" error.
          case RecordType::MessageEnd:
            return;
          case RecordType::BinaryLibrary:
            library(at);
            continue;
          case RecordType::MethodCall:
          case RecordType::MethodReturn:
            message(t, at);
            continue;
          case RecordType::ClassWithId:
          case RecordType::SystemClassWithMembers:
          case RecordType::ClassWithMembers:
          case RecordType::SystemClassWithMembersAndTypes:
          case RecordType::ClassWithMembersAndTypes:
          case RecordType::BinaryObjectString:
          case RecordType::BinaryArray:
          case RecordType::ArraySinglePrimitive:
          case RecordType::ArraySingleObject:
          case RecordType::ArraySingleString: {
            bool hasFrame;
            Frame f;
            objectRecord(t, at, &hasFrame, &f);
            if (hasFrame) pushFrame(f, at);
            continue;
          }
          default:
            fail(at, std::string(recordTypeName(t)) + " where a top-level record was expected");
        }
      }

      Frame& f = stack_.back();
      // Tested before anything is read: a complete object must not consume the byte that belongs
      // to its parent or to the next record.
      if (f.next == f.count) {
        finishFrame();
        continue;
      }
      const bool inArray = f.cls == kNoClass;
      const TypeRef slot = inArray ? f.element : g_.classes[f.cls].members[f.next].type;
      if (slot.binary == BinaryType::Primitive) {
        // Only class members get here: primitive arrays are read in one go.
        uint64_t bits;
        // A shortcut for the two types it names. When fewer than 4 bytes are left, primitive()
        // takes over and reports the end of the stream.
        if ((slot.primitive == PrimitiveType::Int32 || slot.primitive == PrimitiveType::Single) && left() >= 4) {
          uint32_t x;
          std::memcpy(&x, d_ + pos_, 4);
          pos_ += 4;
          bits = x;
        } else {
          bits = primitive(slot.primitive);
        }
        scratch_.push_back(Value::primitive(slot.primitive, bits));
        ++f.next;
        continue;
      }
      size_t at = pos_;
      uint8_t t = u8();
      countRecord(at);
      auto rt = static_cast<RecordType>(t);
      switch (rt) {
        // A library may be declared in the middle of an object. It fills no slot, so `next` stays
        // where it is.
        case RecordType::BinaryLibrary:
          library(at);
          continue;
        case RecordType::ObjectNull:
          scratch_.push_back(Value::null());
          ++f.next;
          continue;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
          if (!inArray) fail(at, std::string(recordTypeName(t)) + " outside an array");
          int64_t c = rt == RecordType::ObjectNullMultiple256 ? int64_t{u8()} : int64_t{i32()};
          // A run has to cover at least one element and stay inside its array. With 10 elements
          // and 7 filled, a run of 3 is accepted and one of 4 fails.
          if (c <= 0) fail(at, "null run of " + std::to_string(c));
          if (c > int64_t{f.count - f.next}) fail(at, "null run passes the end of the array");
          scratch_.insert(scratch_.end(), static_cast<size_t>(c), Value::null());
          f.next += static_cast<uint32_t>(c);
          continue;
        }
        case RecordType::MemberReference: {
          int32_t id = i32();
          // The target may not have been read yet, so the raw id is parked in the index field and
          // the record's offset in the bits, for error messages. resolve() replaces both.
          scratch_.push_back(Value{Value::Kind::Reference, PrimitiveType::None, static_cast<uint32_t>(id), at});
          ++f.next;
          continue;
        }
        case RecordType::MemberPrimitiveTyped: {
          if (slot.binary != BinaryType::Object && slot.binary != BinaryType::SystemClass &&
              slot.binary != BinaryType::Class)
            fail(at, std::string("MemberPrimitiveTyped where a ") + binaryTypeName(slot.binary) +
                         " value was expected");
          PrimitiveType p = primitiveCode(false);
          scratch_.push_back(Value::primitive(p, primitive(p)));
          ++f.next;
          continue;
        }
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString: {
          if (!acceptsInline(slot.binary, t))
            fail(at, std::string(recordTypeName(t)) + " where a " + binaryTypeName(slot.binary) +
                         " value was expected");
          ++f.next;  // `f` is not used past this point: objectRecord may grow the stack
          bool hasFrame;
          Frame child;
          uint32_t idx = objectRecord(t, at, &hasFrame, &child);
          // The parent's slot is filled before the child's values are read, which works because
          // the child's index is already final.
          scratch_.push_back(Value::objectIndex(idx));
          if (hasFrame) pushFrame(child, at);
          continue;
        }
        default:
          fail(at, std::string(recordTypeName(t)) + " where a value was expected");
      }
    }
  }

  // Binary search in Graph::byId, so it works only after indexIds() has sorted that list. Pairing
  // the id with index 0 gives the smallest possible pair, and the search lands on the id's entry
  // if there is one.
  const Object* lookup(int32_t id) const {
    auto it = std::lower_bound(g_.byId.begin(), g_.byId.end(), std::pair<int32_t, uint32_t>{id, 0});
    if (it == g_.byId.end() || it->first != id) return nullptr;
    return &g_.objects[it->second];
  }

  // Checks an object against the declared type of the slot that holds it. String and array slots
  // are strict; Object and class slots take any object, and class names are not compared.
  bool fits(const TypeRef& slot, const Object& o) const {
    switch (slot.binary) {
      case BinaryType::String:
        return o.kind == Object::Kind::String;
      case BinaryType::StringArray:
        return g_.isSingleArray(o) && g_.arrays[o.info].element.binary == BinaryType::String;
      case BinaryType::ObjectArray:
        return g_.isSingleArray(o) && g_.arrays[o.info].element.binary == BinaryType::Object;
      case BinaryType::PrimitiveArray:
        return g_.isSingleArray(o) && g_.arrays[o.info].element.binary == BinaryType::Primitive &&
               g_.arrays[o.info].element.primitive == slot.primitive;
      default:
        return true;
    }
  }

  // Runs after all records are read, so the library may have been declared after the type that
  // names it. Arrays pass id 0, which no object has, and their error is reported at offset 0.
  void checkClassType(const TypeRef& t, int32_t recordId) {
    if (t.binary == BinaryType::Class && !libById_.find(t.libraryId))
      fail(lookup(recordId) ? lookup(recordId)->offset : 0,
           "member type " + quoted(g_.text(t.className)) + " refers to unknown library " + std::to_string(t.libraryId));
  }

  // Strings and arrays of bare primitives refer to nothing.
  bool mayRefer(const Object& o) const {
    return o.kind == Object::Kind::Class ||
           (o.kind == Object::Kind::Array && g_.arrays[o.info].element.binary != BinaryType::Primitive);
  }

  [[noreturn]] void duplicateId(uint32_t a, uint32_t b) {
    // Points at the later of the two records, the one that repeated the id.
    fail(std::max(g_.objects[a].offset, g_.objects[b].offset),
         "object id " + std::to_string(g_.objects[a].id) + " used twice");
  }

  // Graph::byId, and table_ when ids are dense (writers number objects from 1 up: then a
  // table beats searching and sorting).
  void indexIds() {
    auto& byId = g_.byId;
    const auto& objs = g_.objects;
    byId.reserve(objs.size());
    int32_t minId = INT32_MAX, maxId = INT32_MIN;
    for (const auto& o : objs) minId = std::min(minId, o.id), maxId = std::max(maxId, o.id);
    // The table may have about four slots per object plus 64: 10 objects qualify with ids up to
    // 104. A single huge id would otherwise force a huge table. Zero or negative ids also take the
    // sorting path.
    if (!objs.empty() && minId > 0 && static_cast<uint64_t>(maxId) <= 4 * uint64_t{objs.size()} + 64) {
      table_.assign(static_cast<size_t>(maxId) + 1, UINT32_MAX);
      for (uint32_t i = 0; i < objs.size(); ++i) {
        uint32_t& slot = table_[static_cast<size_t>(objs[i].id)];
        if (slot != UINT32_MAX) duplicateId(slot, i);
        slot = i;
      }
      // Walking the table by id yields the list already sorted, as lookup() requires.
      for (size_t id = 0; id < table_.size(); ++id)
        if (table_[id] != UINT32_MAX) byId.emplace_back(static_cast<int32_t>(id), table_[id]);
      return;
    }
    for (uint32_t i = 0; i < objs.size(); ++i) byId.emplace_back(objs[i].id, i);
    // Sorting puts equal ids side by side, so comparing neighbours finds every duplicate.
    std::sort(byId.begin(), byId.end());
    for (size_t i = 1; i < byId.size(); ++i)
      if (byId[i].first == byId[i - 1].first) duplicateId(byId[i - 1].second, byId[i].second);
  }

  // Second phase: turns each reference into an object index, checks all objects against their
  // slots, and records the links for the cycle check. indexIds() comes first because everything
  // after it looks objects up by id.
  void resolve() {
    indexIds();

    for (const auto& c : g_.classes)
      for (const auto& m : c.members) checkClassType(m.type, c.objectId);
    for (const auto& a : g_.arrays) checkClassType(a.element, 0);

    // References as edges, object by object, for the cycle check.
    auto& edgeStart = ws_.edgeStart;
    auto& edges = ws_.edges;
    edgeStart.resize(g_.objects.size() + 1);
    for (size_t oi = 0; oi < g_.objects.size(); ++oi) {
      const Object& o = g_.objects[oi];
      // The edges of object `oi` run from edgeStart[oi] up to edgeStart[oi + 1]. Objects with 2, 0
      // and 1 references give 0, 2, 2, 3. It is set before the skip below so that objects without
      // references get an empty range.
      edgeStart[oi] = static_cast<uint32_t>(edges.size());
      if (!mayRefer(o)) continue;
      const bool isClass = o.kind == Object::Kind::Class;
      const Member* members = isClass ? g_.classes[o.info].members.data() : nullptr;
      const TypeRef* elem = isClass ? nullptr : &g_.arrays[o.info].element;
      Value* vals = g_.values.data() + o.first;
      for (uint32_t k = 0; k < o.count; ++k) {
        Value& v = vals[k];
        if (v.kind == Value::Kind::Null || v.kind == Value::Kind::Primitive) continue;
        const TypeRef& slot = isClass ? members[k].type : *elem;
        size_t at;
        if (v.kind == Value::Kind::Reference) {
          // Offset and id must be taken out now, because the value is overwritten a few lines
          // below.
          at = static_cast<size_t>(v.bits);
          int32_t id = static_cast<int32_t>(v.object);
          uint32_t index = UINT32_MAX;
          if (!table_.empty()) {
            // An id outside the table leaves the index unset and ends in the same error as an
            // unused slot inside it.
            if (id >= 0 && static_cast<size_t>(id) < table_.size()) index = table_[static_cast<size_t>(id)];
          } else if (const Object* target = lookup(id)) {
            index = static_cast<uint32_t>(target - g_.objects.data());
          }
          if (index == UINT32_MAX)
            fail(at, "reference to object " + std::to_string(id) + ", which the stream does not hold");
          // From here on a reference looks just like an object that was written inline.
          v = Value::objectIndex(index);
        } else {
          at = g_.objects[v.object].offset;
        }
        const Object& target = g_.objects[v.object];
        edges.push_back(v.object);
        if (!fits(slot, target))
          fail(at, "a " + std::string(recordTypeName(uint8_t(target.record))) + " (object " +
                       std::to_string(target.id) + ") where a " + binaryTypeName(slot.binary) +
                       " value was expected");
      }
    }

    // The closing entry gives the last object an end to its range.
    edgeStart[g_.objects.size()] = static_cast<uint32_t>(edges.size());

    // A stream that holds a method call or return may do without a root object; a plain object
    // graph may not. The error points at byte 1, where the root id is stored.
    if (g_.messages.empty() && !lookup(g_.rootId))
      fail(1, "the root object " + std::to_string(g_.rootId) + " is not in the stream");
    if (!o_.allowCycles) checkAcyclic();
  }

  // Depth-first over the reference edges, with an explicit stack.
  void checkAcyclic() {
    const auto& edgeStart = ws_.edgeStart;
    const auto& edges = ws_.edges;
    const size_t n = g_.objects.size();
    auto& state = ws_.state;  // 0 unseen, 1 on the path, 2 done
    state.assign(n, 0);
    auto& path = ws_.path;    // (object, next edge)
    for (uint32_t s = 0; s < n; ++s) {
      // Objects without outgoing edges cannot be part of a cycle and never enter the path.
      if (state[s] != 0 || edgeStart[s] == edgeStart[s + 1]) continue;
      state[s] = 1;
      path.emplace_back(s, edgeStart[s]);
      while (!path.empty()) {
        auto& top = path.back();
        if (top.second == edgeStart[top.first + 1]) {
          state[top.first] = 2;
          path.pop_back();
          continue;
        }
        // The edge counter advances before a new entry is pushed, since the push may move the path
        // and leave `top` dangling.
        const uint32_t t = edges[top.second++];
        // The target is still on the current path, so this edge closes a loop. An object that
        // refers to itself is caught here too.
        if (state[t] == 1)
          fail(g_.objects[t].offset, "object " + std::to_string(g_.objects[t].id) + " is part of a reference cycle");
        if (state[t] == 0) {
          if (edgeStart[t] == edgeStart[t + 1]) {
            state[t] = 2;
          } else {
            state[t] = 1;
            path.emplace_back(t, edgeStart[t]);
          }
        }
      }
    }
  }

  const ReadOptions& o_;
  Graph& g_;
  const uint8_t* d_;
  size_t n_;
  // Next unread byte; at most `n_`.
  size_t pos_ = 0;
  uint32_t records_ = 0;
  uint64_t values_ = 0;
  std::vector<Frame>& stack_;
  std::vector<Value>& scratch_;
  // Holds UINT32_MAX for ids that no object uses. It stays empty when the ids are not dense, and
  // resolve() then uses lookup().
  std::vector<uint32_t>& table_;
  Workspace& ws_;
  // Keyed by the id of the object whose record brought the layout; the value is an index into
  // Graph::classes.
  IdIndex metaById_;
  IdIndex libById_;
};

}  // namespace

// Parses a whole stream or throws. With borrowBytes the graph refers to the caller's memory, which
// must then outlive it; otherwise it keeps its own copy.
Graph read(std::span<const uint8_t> bytes, const ReadOptions& options) {
  // Offsets are stored in 32 bits throughout the graph, so no setting can raise the limit above
  // UINT32_MAX.
  size_t limit = std::min<size_t>(options.limits.maxInputBytes, UINT32_MAX);
  if (bytes.size() > limit)
    throw Error(0, "stream of " + std::to_string(bytes.size()) + " bytes exceeds the limit of " +
                       std::to_string(limit));
  Graph g;
  if (options.borrowBytes) {
    g.bytes = bytes;
  } else {
    g.ownedBytes.assign(bytes.begin(), bytes.end());
    g.bytes = g.ownedBytes;
  }
  // Small reserves from the input size; everything grows as records are actually read.
  g.objects.reserve(std::min<size_t>(bytes.size() / 16, 256));
  g.values.reserve(std::min<size_t>(bytes.size() / 8, 4096));
  g.classes.reserve(4);
  g.arrays.reserve(16);
  g.dimensions.reserve(16);
  thread_local Workspace ws;
  ws.clear();
  // Trimming in a destructor means that it also happens when the parse throws, so a large bad
  // stream does not leave its buffers with the thread.
  struct Trim {
    Workspace& w;
    ~Trim() { w.trim(); }
  } trim{ws};
  Parser(options, g, ws).run();
  return g;
}

// Like read(), but failures give nullopt and a message if `error` is not null; on success `error`
// is left untouched. Exceptions of other kinds still reach the caller.
std::optional<Graph> tryRead(std::span<const uint8_t> bytes, const ReadOptions& options, std::string* error) {
  try {
    return read(bytes, options);
  } catch (const Error& e) {
    if (error) *error = e.what();
  } catch (const std::bad_alloc&) {
    // A vector asked to grow beyond its maximum size throws length_error instead of bad_alloc, so
    // both are reported as lack of memory.
    if (error) *error = "out of memory while reading the stream";
  } catch (const std::length_error&) {
    if (error) *error = "out of memory while reading the stream";
  }
  return std::nullopt;
}

}  // namespace nrbf
