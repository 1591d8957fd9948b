/*
 * Runs arbitrary bytes through the save reader, the writer, the text dump and the repairs, and
 * returns the first property that fails, or an empty string. A save file is read twice: with loose
 * settings just to inspect the graph, then with saveReadOptions(), whose graph goes on to a
 * record, two round trips and two repairs. A dump enters at parseSaveDump and takes the same round
 * trips. Rejected input passes, while an exception during a round trip is a failure.
 */
#include "game/core/SaveFuzzCheck.h"

#include "game/core/SaveCodec.h"
#include "game/core/SaveDump.h"
#include "game/core/SaveRepair.h"
#include "nrbf/Reader.h"

namespace sr {

namespace {

// The sum is taken in 64 bits, so a large offset plus size cannot wrap round and look in range.
bool inBytes(const nrbf::Graph& g, nrbf::Text t) { return uint64_t{t.offset} + t.size <= g.bytes.size(); }

std::string checkGraph(const nrbf::Graph& g) {
  if (g.byId.size() != g.objects.size()) return "byId does not index every object";
  // Strictly rising ids rule out duplicates as well as disorder.
  for (size_t i = 1; i < g.byId.size(); ++i)
    if (g.byId[i - 1].first >= g.byId[i].first) return "object ids not unique and sorted";
  for (const auto& c : g.classes) {
    if (!inBytes(g, c.name)) return "class name outside the stream";
    for (const auto& m : c.members)
      if (!inBytes(g, m.name) || !inBytes(g, m.type.className)) return "member name outside the stream";
  }
  for (const auto& o : g.objects) {
    // Stays 0 for a string, which must own no values.
    size_t expected = 0;
    switch (o.kind) {
      case nrbf::Object::Kind::Class:
        if (o.info >= g.classes.size()) return "class object without its class";
        expected = g.classes[o.info].members.size();
        break;
      case nrbf::Object::Kind::Array: {
        if (o.info >= g.arrays.size()) return "array object without its shape";
        // Starts from the empty product: lengths 2 and 3 give 6 values, and a zero length gives 0.
        expected = 1;
        for (int32_t l : g.lengths(g.arrays[o.info])) expected *= static_cast<size_t>(l);
        break;
      }
      case nrbf::Object::Kind::String:
        if (!inBytes(g, o.text)) return "string outside the stream";
        break;
    }
    // Must come before valuesOf(o) below, which relies on this range lying inside g.values.
    if (uint64_t{o.first} + o.count > g.values.size()) return "object values outside the graph";
    if (o.count != expected) return "object with the wrong number of values";
    for (const auto& v : g.valuesOf(o)) {
      // By now the reader must have turned each reference into an Object value holding an index
      // into g.objects.
      if (v.kind == nrbf::Value::Kind::Reference) return "unresolved reference left in the graph";
      if (v.kind == nrbf::Value::Kind::Object && v.object >= g.objects.size()) return "value refers past the objects";
      if (v.kind == nrbf::Value::Kind::Primitive && !nrbf::isValidPrimitive(uint8_t(v.type)))
        return "primitive value without a valid type";
    }
  }
  if (g.messages.empty() && !g.root()) return "graph without its root";
  return {};
}

}  // namespace

std::string checkSaveFileInput(std::span<const uint8_t> bytes) {
  // The general reader with loose settings must not fail in any other way than an error.
  nrbf::ReadOptions loose;
  loose.limits.maxInputBytes = size_t{1} << 20;
  loose.limits.maxValues = uint64_t{1} << 20;
  loose.limits.maxArrayLength = uint32_t{1} << 20;
  loose.allowCycles = true;
  loose.allowTrailingBytes = true;
  loose.untypedMembers = nrbf::genericListMemberType;
  if (auto g = nrbf::tryRead(bytes, loose, nullptr)) {
    if (std::string p = checkGraph(*g); !p.empty()) return "loose read: " + p;
  }

  auto g = nrbf::tryRead(bytes, saveReadOptions(), nullptr);
  if (!g) return {};
  if (std::string p = checkGraph(*g); !p.empty()) return "save read: " + p;
  SaveData d;
  try {
    // Only SaveFormatError counts as a rejection here; another exception type escapes to the
    // caller.
    d = saveFromGraph(*g);
  } catch (const SaveFormatError&) {
    return {};
  }
  const std::string dump = dumpSave(d);
  try {
    // Taken before the repairs, so even a record with mismatched lists has to survive both round
    // trips.
    if (dumpSave(decodeSave(encodeSave(d))) != dump) return "a record read from the input does not write back to itself";
    if (dumpSave(parseSaveDump(dump)) != dump) return "the dump of a record does not parse back to itself";
  } catch (const std::exception& e) {
    return std::string("a record read from the input does not round-trip: ") + e.what();
  }
  // The first call may log anything; the second must find nothing left to do.
  repairSave(d);
  if (!repairSave(d).empty()) return "a repaired record needs repairs again";
  // Measured after the repairs; the name lists set the length that the other lists must match.
  const size_t residents = d.safeHousePeople.size(), queued = d.safeHousePeoplePre.size();
  for (const auto* l : {&d.safeHousePeopleHair, &d.safeHousePeopleDress, &d.safeHousePeopleHat, &d.safeHousePeoplePants,
                        &d.safeHousePeopleShirt, &d.jobsTracker})
    if (l->size() != residents) return "resident lists not parallel after repair";
  for (const auto* l : {&d.safeHousePeoplePreHair, &d.safeHousePeoplePreDress, &d.safeHousePeoplePreHat,
                        &d.safeHousePeoplePrePants, &d.safeHousePeoplePreShirt})
    if (l->size() != queued) return "queue lists not parallel after repair";
  return {};
}

std::string checkSaveDumpInput(std::span<const uint8_t> bytes) {
  // A view with an explicit length: zero bytes inside the input are kept and no terminator is
  // needed.
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  SaveData d;
  try {
    d = parseSaveDump(text);
  } catch (const SaveDumpError&) {
    return {};
  }
  const std::string dump = dumpSave(d);
  try {
    if (dumpSave(parseSaveDump(dump)) != dump) return "a dump does not parse back to itself";
    if (dumpSave(decodeSave(encodeSave(d))) != dump) return "a record from a dump does not write back to itself";
  } catch (const std::exception& e) {
    return std::string("a record from a dump does not round-trip: ") + e.what();
  }
  return {};
}

}  // namespace sr
