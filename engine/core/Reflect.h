/*
 * Turns typed members into untyped handles, and lets one describe() body do several jobs.
 * FieldTraits holds the typed get, set and remap for a type; fieldOps() wraps them in a table of
 * function pointers, and a FieldRef pairs that table with a member's address. A caller makes a
 * Describer with one of its factories and passes it to describe(), where each field() or op() call
 * acts according to the mode. The result is then read from found() or from the container the
 * caller supplied. Describer and FieldRef own nothing they point to, so the component and the
 * outputs must outlive them.
 */
#pragma once
// Field and operation registration. A component lists its fields and operations once, in
// describe(); that one list serves the automation console (read and write by path), copying
// (references inside a copied tree are remapped) and timed calls by operation name.
#include <array>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Tracked.h"

namespace eng {

class Component;
class Object;
using Json = nlohmann::json;

// Old -> new targets when a tree is copied.
struct Remapper {
  std::unordered_map<const Tracked*, Tracked*> map;
  // Null means the target was not copied, so the caller should leave its reference alone.
  Tracked* find(const Tracked* t) const {
    auto it = map.find(t);
    return it == map.end() ? nullptr : it->second;
  }
};

struct FieldOps;
// Good only while the member stays where it is. A handle to a vector element dangles as soon as
// the vector reallocates.
struct FieldRef {
  void* ptr = nullptr;
  const FieldOps* ops = nullptr;
  explicit operator bool() const { return ptr && ops; }
};

// The void pointers must point to the very type the table was built for; nothing checks this at
// run time. fieldOps() fills every entry, with stubs where an operation does not apply, so callers
// can call through without testing for null.
struct FieldOps {
  Json (*get)(const void* p, int depth);
  bool (*set)(void* p, const Json& v, std::string& err);
  void (*remap)(void* p, const Remapper& r);
  // For reference fields: the component or object referred to, or null.
  Component* (*component)(const void* p);
  Object* (*object)(const void* p);
  // For list fields.
  size_t (*size)(const void* p);
  FieldRef (*element)(void* p, size_t i);
};

// How deep references are expanded in JSON before they are shown as a name only.
inline constexpr int kJsonRefDepth = 2;
// The depth counts references followed so far, not nesting in lists. It is what ends the output
// when two components refer to each other.
Json componentJson(const Component* c, int depth);
Json objectJson(const Object* o, int depth);

template <class T, class = void>
struct FieldTraits;

namespace detail {
// Returns false so that a setter can fill in the message and fail in a single return statement.
inline bool typeErr(std::string& err, const char* want) {
  err = std::string("expected ") + want;
  return false;
}
template <class T>
void noRemap(void*, const Remapper&) {}
inline Component* noComponent(const void*) { return nullptr; }
inline Object* noObject(const void*) { return nullptr; }
inline size_t noSize(const void*) { return 0; }
inline FieldRef noElement(void*, size_t) { return {}; }
}  // namespace detail

template <class T>
const FieldOps* fieldOps();

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>>> {
  static Json get(const T& v, int) {
    // Enums are written as their underlying integer, so the JSON shows a number and not a name.
    if constexpr (std::is_enum_v<T>)
      return static_cast<std::underlying_type_t<T>>(v);
    else
      return v;
  }
  static bool set(T& v, const Json& j, std::string& err) {
    // bool has to be tested first because it also counts as an integral type; further down it
    // would accept 1 and refuse true.
    if constexpr (std::is_same_v<T, bool>) {
      if (!j.is_boolean()) return detail::typeErr(err, "a boolean");
      v = j.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
      if (!j.is_number_integer()) return detail::typeErr(err, "an integer");
      v = static_cast<T>(j.get<std::underlying_type_t<T>>());
    } else if constexpr (std::is_integral_v<T>) {
      if (!j.is_number_integer()) return detail::typeErr(err, "an integer");
      // The JSON library keeps unsigned and signed integers apart, so each is checked in its own
      // type before narrowing. For an int32_t field, 3000000000 exceeds 2147483647 and is refused
      // instead of wrapping to a negative value.
      if (j.is_number_unsigned()) {
        const auto u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<T>::max()))
          return detail::typeErr(err, "an integer in range");
        v = static_cast<T>(u);
      } else {
        const auto s = j.get<int64_t>();
        // For an unsigned field the minimum is 0, so -1 fails the first test. The upper limit is
        // compared as uint64_t, because the maximum of a uint64_t field would turn into -1 as an
        // int64_t.
        if (s < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
            (s > 0 && static_cast<uint64_t>(s) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
          return detail::typeErr(err, "an integer in range");
        v = static_cast<T>(s);
      }
    } else {
      // Whole numbers are welcome here too: 3 sets a float field to 3.0.
      if (!j.is_number()) return detail::typeErr(err, "a number");
      v = j.get<T>();
    }
    return true;
  }
  static void remap(T&, const Remapper&) {}
};

template <>
struct FieldTraits<std::string> {
  static Json get(const std::string& v, int) { return v; }
  static bool set(std::string& v, const Json& j, std::string& err) {
    if (!j.is_string()) return detail::typeErr(err, "a string");
    v = j.get<std::string>();
    return true;
  }
  static void remap(std::string&, const Remapper&) {}
};

template <int N>
struct VecTraits {
  using V = glm::vec<N, float, glm::defaultp>;
  static Json get(const V& v, int) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
  static bool set(V& v, const Json& j, std::string& err) {
    if (!j.is_array() || j.size() != N) return detail::typeErr(err, "an array of numbers");
    // Filled on the side and copied over at the end, so [1, 2, "x"] fails without leaving a vec3
    // half changed.
    V out;
    for (int i = 0; i < N; ++i) {
      if (!j[i].is_number()) return detail::typeErr(err, "an array of numbers");
      out[i] = j[i].get<float>();
    }
    v = out;
    return true;
  }
  static void remap(V&, const Remapper&) {}
};
template <>
struct FieldTraits<vec2> : VecTraits<2> {};
template <>
struct FieldTraits<vec3> : VecTraits<3> {};
template <>
struct FieldTraits<vec4> : VecTraits<4> {};

template <class T>
struct FieldTraits<Ref<T>> {
  static Json get(const Ref<T>& r, int depth) {
    const T* p = r.get();
    if (!p) return nullptr;
    // The added 1 marks one more reference followed, which the depth limit is measured against.
    if constexpr (std::is_base_of_v<Component, T>)
      return componentJson(p, depth + 1);
    else
      return objectJson(p, depth + 1);
  }
  static bool set(Ref<T>& r, const Json& j, std::string& err) {
    if (j.is_null()) {
      r.reset();
      return true;
    }
    err = "references can only be set to null";
    return false;
  }
  static void remap(Ref<T>& r, const Remapper& m) {
    // A target missing from the map lies outside the copied tree, and the reference goes on
    // pointing at it. The cast relies on the map pairing each target with a copy of the same type.
    if (Tracked* n = m.find(r.raw())) r.reset(static_cast<T*>(n));
  }
};

template <class C>
struct ListTraits {
  using E = typename C::value_type;
  static Json get(const C& v, int depth) {
    Json a = Json::array();
    // The depth is passed on unchanged: a list is part of its owner, and only a reference inside
    // it counts as a further step.
    for (const auto& e : v) a.push_back(FieldTraits<E>::get(e, depth));
    return a;
  }
  static bool setAll(C& v, const Json& j, std::string& err) {
    if (!j.is_array()) return detail::typeErr(err, "an array");
    C out{};
    // Having resize() tells a vector from a fixed array. The vector takes the length of the JSON,
    // while an array must match exactly: three values for a std::array of four are an error.
    if constexpr (requires { out.resize(size_t{}); }) {
      out.resize(j.size());
    } else {
      if (j.size() != out.size()) return detail::typeErr(err, "an array of the right length");
    }
    for (size_t i = 0; i < j.size(); ++i)
      if (!FieldTraits<E>::set(out[i], j[i], err)) return false;
    // Reached only when all elements were accepted; a failure at any index returns earlier and
    // leaves the old list whole.
    v = std::move(out);
    return true;
  }
  static bool set(C& v, const Json& j, std::string& err) { return setAll(v, j, err); }
  static void remap(C& v, const Remapper& m) {
    // Goes through the element's own traits, so references inside nested lists are remapped as
    // well.
    for (auto& e : v) FieldTraits<E>::remap(e, m);
  }
};
template <class T, class A>
struct FieldTraits<std::vector<T, A>> : ListTraits<std::vector<T, A>> {};
template <class T, size_t N>
struct FieldTraits<std::array<T, N>> : ListTraits<std::array<T, N>> {};

namespace detail {
// These traits decide at compile time which optional entries fieldOps() fills in; other types keep
// the stubs.
template <class T>
struct IsList : std::false_type {};
template <class T, class A>
struct IsList<std::vector<T, A>> : std::true_type {};
template <class T, size_t N>
struct IsList<std::array<T, N>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
}  // namespace detail

template <class T>
const FieldOps* fieldOps() {
  // One table per type, built on the first call and kept until the program ends, so a FieldRef may
  // hold its address. The lambdas capture nothing, which is what allows them to become plain
  // function pointers.
  static const FieldOps ops = [] {
    FieldOps o{};
    o.get = [](const void* p, int d) { return FieldTraits<T>::get(*static_cast<const T*>(p), d); };
    o.set = [](void* p, const Json& j, std::string& e) {
      return FieldTraits<T>::set(*static_cast<T*>(p), j, e);
    };
    o.remap = [](void* p, const Remapper& r) { FieldTraits<T>::remap(*static_cast<T*>(p), r); };
    o.component = detail::noComponent;
    o.object = detail::noObject;
    o.size = detail::noSize;
    o.element = detail::noElement;
    if constexpr (detail::IsRef<T>::value) {
      using Target = typename detail::IsRef<T>::Target;
      // A reference type fills either component or object and leaves the other as a stub returning
      // null, so a caller can tell which kind it holds.
      if constexpr (std::is_base_of_v<Component, Target>)
        o.component = [](const void* p) -> Component* { return static_cast<const T*>(p)->get(); };
      else
        o.object = [](const void* p) -> Object* { return static_cast<const T*>(p)->get(); };
    }
    if constexpr (detail::IsList<T>::value) {
      o.size = [](const void* p) { return static_cast<const T*>(p)->size(); };
      o.element = [](void* p, size_t i) -> FieldRef {
        auto& c = *static_cast<T*>(p);
        // An index past the end gives an empty FieldRef, which tests as false.
        if (i >= c.size()) return {};
        // The element brings its own table, so a path can continue into a list of lists. Taking
        // its address rules out std::vector<bool>, whose elements are proxies.
        return {&c[i], fieldOps<typename T::value_type>()};
      };
    }
    return o;
  }();
  return &ops;
}

// A named operation a timed call or the console can run.
struct Operation {
  std::string name;
  std::function<void(Component&)> fn;
};

class Describer {
 public:
  enum class Mode { Json, Find, Remap, Ops, List };

  static Describer toJson(Json& out, int depth) {
    Describer d(Mode::Json);
    d.json_ = &out;
    d.depth_ = depth;
    return d;
  }
  static Describer finder(std::string_view name) {
    Describer d(Mode::Find);
    // Only a view is kept, so the text of the name has to outlive the Describer.
    d.findName_ = name;
    return d;
  }
  static Describer remapper(const Remapper& r) {
    Describer d(Mode::Remap);
    d.remap_ = &r;
    return d;
  }
  static Describer operations(std::vector<Operation>& out) {
    Describer d(Mode::Ops);
    d.ops_ = &out;
    return d;
  }
  static Describer lister(std::vector<std::string>& names) {
    Describer d(Mode::List);
    d.names_ = &names;
    return d;
  }

  template <class T>
  void field(const char* name, T& v) {
    switch (mode_) {
      case Mode::Json:
        (*json_)[name] = FieldTraits<T>::get(v, depth_);
        break;
      case Mode::Find:
        // The first field of that name wins and later duplicates are ignored. The address is kept
        // after describe() returns, so v must be a member and not a local variable.
        if (!found_ && findName_ == name) found_ = FieldRef{&v, fieldOps<T>()};
        break;
      case Mode::Remap:
        FieldTraits<T>::remap(v, *remap_);
        break;
      case Mode::List:
        names_->push_back(name);
        break;
      case Mode::Ops:
        break;
    }
  }

  template <class C>
  void op(const char* name, void (C::*fn)()) {
    if (mode_ != Mode::Ops) return;
    // The cast is unchecked: the operation must be run on a component of the class that registered
    // it. The method pointer is stored rather than the object, so the caller chooses the instance
    // at each call.
    ops_->push_back(Operation{name, [fn](Component& c) { (static_cast<C&>(c).*fn)(); }});
  }

  Mode mode() const { return mode_; }
  FieldRef found() const { return found_; }

 private:
  // Private, so a Describer has to come from a factory, which sets the pointer its mode needs.
  // field() and op() use that pointer without a null test.
  explicit Describer(Mode m) : mode_(m) {}
  Mode mode_;
  Json* json_ = nullptr;
  int depth_ = 0;
  std::string_view findName_;
  FieldRef found_;
  const Remapper* remap_ = nullptr;
  std::vector<Operation>* ops_ = nullptr;
  std::vector<std::string>* names_ = nullptr;
};

}  // namespace eng
