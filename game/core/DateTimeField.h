#pragma once
// Date-times in the console and other JSON views: ISO 8601 text without a zone (UTC instants
// and local wall-clock readings share one type), null while unset.
#include "engine/core/Reflect.h"
#include "game/core/Util.h"
#include "platform/services/Clock.h"

namespace eng {

template <>
struct FieldTraits<sr::DateTime> {
  static Json get(const sr::DateTime& v, int) {
    if (v == sr::DateTime{}) return nullptr;
    std::string s = plat::isoUtc(v);
    s.pop_back();  // no zone: the type does not know whether it holds UTC or local time
    return s;
  }
  static bool set(sr::DateTime& v, const Json& j, std::string& err) {
    if (j.is_null()) {
      v = sr::DateTime{};
      return true;
    }
    plat::TimePoint t;
    if (!j.is_string() || !plat::parseIso(j.get<std::string>(), t)) {
      err = "expected an ISO 8601 date-time such as \"2026-12-23T10:15:30\", or null";
      return false;
    }
    v = t;
    return true;
  }
  static void remap(sr::DateTime&, const Remapper&) {}
};

}  // namespace eng
