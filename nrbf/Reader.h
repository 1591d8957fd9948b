#pragma once
// Reads an MS-NRBF stream into a Graph. The input is untrusted: every count is checked
// against the limits and the bytes left before anything is allocated for it, nesting is
// handled with an explicit stack, and any fault is reported as nrbf::Error.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "nrbf/Nrbf.h"

namespace nrbf {

struct Limits {
  size_t maxInputBytes = size_t{64} << 20;
  uint32_t maxRecords = uint32_t{1} << 22;
  uint32_t maxArrayLength = uint32_t{1} << 22;  // elements of one array (all dimensions)
  uint64_t maxValues = uint64_t{1} << 22;       // member values and elements of all objects (16 bytes each)
  uint32_t maxDepth = 256;                      // records nested in place
};

// Records without member types (ClassWithMembers, SystemClassWithMembers) store primitive
// members as bare bytes, so only the class layout tells where a value ends. The resolver
// gives a member's type (Primitive with its code, or anything else for "a record follows"),
// or nullopt when the class is unknown, which makes such a record unreadable.
using UntypedMemberResolver =
    std::function<std::optional<TypeRef>(std::string_view className, std::string_view member)>;

// The layout of .NET's generic List<T>: `_items` an object, `_size` and `_version` Int32.
std::optional<TypeRef> genericListMemberType(std::string_view className, std::string_view member);

struct ReadOptions {
  Limits limits;
  UntypedMemberResolver untypedMembers;
  bool allowTrailingBytes = false;  // bytes after MessageEnd
  bool allowCycles = false;         // objects that reach themselves through references
  // The graph refers to the caller's bytes instead of a copy: they must outlive it.
  bool borrowBytes = false;
};

// Throws nrbf::Error.
Graph read(std::span<const uint8_t> bytes, const ReadOptions& options = {});

// As read(), but returns nullopt and sets *error instead of throwing.
std::optional<Graph> tryRead(std::span<const uint8_t> bytes, const ReadOptions& options,
                             std::string* error);

}  // namespace nrbf
