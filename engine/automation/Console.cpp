#include "engine/automation/Console.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace eng {

namespace {

// User text echoed in errors is cut short so a huge bad line gives a short reply.
std::string shown(std::string_view s) {
  constexpr size_t kMax = 80;
  std::string out = "'";
  if (s.size() > kMax) {
    out.append(s.substr(0, kMax));
    out += "...";
  } else {
    out.append(s);
  }
  out += "'";
  return out;
}

Json failure(std::string error) {
  Json j = Json::object();
  j["ok"] = false;
  j["error"] = std::move(error);
  return j;
}

Json success() {
  Json j = Json::object();
  j["ok"] = true;
  return j;
}

bool isRefToComponent(const FieldRef& f) { return f.ops->component != detail::noComponent; }
bool isRefToObject(const FieldRef& f) { return f.ops->object != detail::noObject; }
bool isList(const FieldRef& f) { return f.ops->element != detail::noElement; }

// A string member of the request, or null with err set.
const std::string* stringArg(const Json& req, const char* key, std::string& err) {
  auto it = req.find(key);
  if (it == req.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
    err = std::string("\"") + key + "\" must be a non-empty string";
    return nullptr;
  }
  return &it->get_ref<const std::string&>();
}

bool numberArg(const Json& req, const char* key, float& out, std::string& err) {
  auto it = req.find(key);
  if (it == req.end() || !it->is_number() || !std::isfinite(it->get<double>())) {
    err = std::string("\"") + key + "\" must be a number";
    return false;
  }
  out = it->get<float>();
  return true;
}

}  // namespace

Console::Console(World& world) : world_(world) {}

void Console::addComponent(std::string name, Component* c) {
  removeSection(name);
  Section s;
  s.name = std::move(name);
  s.component.reset(c);
  sections_.push_back(std::move(s));
}

void Console::addComponent(std::string name, std::function<Component*()> find) {
  removeSection(name);
  Section s;
  s.name = std::move(name);
  s.find = std::move(find);
  sections_.push_back(std::move(s));
}

void Console::addFields(std::string name, FieldLister list) {
  removeSection(name);
  Section s;
  s.name = std::move(name);
  s.fields = std::move(list);
  sections_.push_back(std::move(s));
}

void Console::removeSection(std::string_view name) {
  std::erase_if(sections_, [&](const Section& s) { return s.name == name; });
}

std::vector<std::string> Console::sectionNames() const {
  std::vector<std::string> out;
  for (const Section& s : sections_) out.push_back(s.name);
  return out;
}

void Console::addStat(std::string name, std::function<Json()> f) {
  for (auto& [n, fn] : stats_)
    if (n == name) {
      fn = std::move(f);
      return;
    }
  stats_.emplace_back(std::move(name), std::move(f));
}

// --- paths ---

bool Console::resolve(std::string_view path, Target& t, std::string& err) {
  // The longest section name that the path starts with, on a dot boundary.
  const Section* best = nullptr;
  for (const Section& s : sections_) {
    const std::string_view n = s.name;
    if (path.substr(0, n.size()) == n && (path.size() == n.size() || path[n.size()] == '.'))
      if (!best || n.size() > best->name.size()) best = &s;
  }
  if (!best) {
    err = "no section for the path " + shown(path);
    return false;
  }
  t = Target{};
  t.section = best;
  if (best->fields) {
    t.kind = Target::Kind::Root;
  } else {
    Component* c = best->find ? best->find() : best->component.get();
    if (c && c->alive()) {
      t.kind = Target::Kind::Component;
      t.component = c;
    }
  }
  if (path.size() == best->name.size()) return true;

  std::string at = best->name;
  std::string_view rest = path.substr(best->name.size() + 1);
  while (true) {
    const size_t dot = rest.find('.');
    const std::string_view seg = rest.substr(0, dot);
    if (seg.empty()) {
      err = "empty name in the path " + shown(path);
      return false;
    }
    // One segment; references are followed into what they point at first.
    bool stepped = false;
    while (!stepped) {
      switch (t.kind) {
        case Target::Kind::Null:
          err = shown(at) + " is null";
          return false;
        case Target::Kind::Prop:
          err = shown(at) + " is a value and has no field " + shown(seg);
          return false;
        case Target::Kind::Root: {
          FieldRef found;
          t.section->fields([&](std::string_view n, FieldRef f) {
            if (!found && n == seg) found = f;
          });
          if (!found) {
            err = shown(at) + " has no field " + shown(seg);
            return false;
          }
          t.kind = Target::Kind::Field;
          t.field = found;
          stepped = true;
          break;
        }
        case Target::Kind::Component: {
          Describer d = Describer::finder(seg);
          t.component->describe(d);
          if (d.found()) {
            t.kind = Target::Kind::Field;
            t.field = d.found();
            stepped = true;
            break;
          }
          static constexpr std::pair<std::string_view, Prop> kProps[] = {
              {"type", Prop::Type},
              {"name", Prop::Name},
              {"active", Prop::Active},
              {"enabled", Prop::Enabled},
              {"localPosition", Prop::LocalPosition},
              {"localRotation", Prop::LocalRotation},
              {"localScale", Prop::LocalScale}};
          auto it = std::find_if(std::begin(kProps), std::end(kProps),
                                 [&](auto& p) { return p.first == seg; });
          if (it == std::end(kProps) || (!t.component->object() && it->second != Prop::Type &&
                                         it->second != Prop::Enabled)) {
            err = std::string(t.component->typeName()) + " at " + shown(at) +
                  " has no field " + shown(seg);
            return false;
          }
          t.kind = Target::Kind::Prop;
          t.prop = it->second;
          t.object = t.component->object();
          stepped = true;
          break;
        }
        case Target::Kind::Object: {
          static constexpr std::pair<std::string_view, Prop> kProps[] = {
              {"type", Prop::Type},
              {"name", Prop::Name},
              {"active", Prop::Active},
              {"localPosition", Prop::LocalPosition},
              {"localRotation", Prop::LocalRotation},
              {"localScale", Prop::LocalScale}};
          auto it = std::find_if(std::begin(kProps), std::end(kProps),
                                 [&](auto& p) { return p.first == seg; });
          if (it != std::end(kProps)) {
            t.kind = Target::Kind::Prop;
            t.prop = it->second;
            t.component = nullptr;
            stepped = true;
            break;
          }
          // A component of the object by its type name.
          Component* c = nullptr;
          for (const auto& p : t.object->components())
            if (p->alive() && seg == p->typeName()) {
              c = p.get();
              break;
            }
          if (!c) {
            err = "the object at " + shown(at) + " has no field or component " + shown(seg);
            return false;
          }
          t.kind = Target::Kind::Component;
          t.component = c;
          stepped = true;
          break;
        }
        case Target::Kind::Field: {
          const FieldRef f = t.field;
          if (isList(f)) {
            size_t index = 0;
            const auto r = std::from_chars(seg.data(), seg.data() + seg.size(), index);
            if (r.ec != std::errc() || r.ptr != seg.data() + seg.size()) {
              err = shown(at) + " is a list; " + shown(seg) + " is not an index";
              return false;
            }
            const size_t n = f.ops->size(f.ptr);
            if (index >= n) {
              err = "index " + std::string(seg) + " is out of range for " + shown(at) +
                    " (size " + std::to_string(n) + ")";
              return false;
            }
            t.field = f.ops->element(f.ptr, index);
            stepped = true;
          } else if (isRefToComponent(f)) {
            Component* c = f.ops->component(f.ptr);
            if (!c) {
              t.kind = Target::Kind::Null;
            } else {
              t.kind = Target::Kind::Component;
              t.component = c;
            }
          } else if (isRefToObject(f)) {
            Object* o = f.ops->object(f.ptr);
            if (!o) {
              t.kind = Target::Kind::Null;
            } else {
              t.kind = Target::Kind::Object;
              t.object = o;
            }
          } else {
            err = shown(at) + " is a value and has no field " + shown(seg);
            return false;
          }
          break;
        }
      }
    }
    at += '.';
    at += seg;
    if (dot == std::string_view::npos) return true;
    rest.remove_prefix(dot + 1);
    if (rest.empty()) {
      err = "empty name in the path " + shown(path);
      return false;
    }
  }
}

Json Console::sectionJson(const Section& s) {
  if (s.fields) {
    Json j = Json::object();
    s.fields([&](std::string_view n, FieldRef f) { j[std::string(n)] = f.ops->get(f.ptr, 0); });
    return j;
  }
  Component* c = s.find ? s.find() : s.component.get();
  return componentJson(c, 0);
}

Json Console::read(const Target& t) {
  switch (t.kind) {
    case Target::Kind::Null:
      return nullptr;
    case Target::Kind::Root:
      return sectionJson(*t.section);
    case Target::Kind::Field:
      return t.field.ops->get(t.field.ptr, 0);
    case Target::Kind::Component:
      return componentJson(t.component, 0);
    case Target::Kind::Object:
      return objectJson(t.object, 0);
    case Target::Kind::Prop:
      break;
  }
  switch (t.prop) {
    case Prop::Type:
      return t.component ? t.component->typeName() : "Object";
    case Prop::Enabled:
      return t.component->enabled();
    case Prop::Name:
      return t.object->name;
    case Prop::Active:
      return t.object->activeSelf();
    case Prop::LocalPosition:
      return FieldTraits<vec3>::get(t.object->localPosition(), 0);
    case Prop::LocalRotation:
      return FieldTraits<vec3>::get(t.object->localEulerAngles(), 0);
    case Prop::LocalScale:
      return FieldTraits<vec3>::get(t.object->localScale(), 0);
  }
  return nullptr;
}

bool Console::write(const Target& t, const Json& v, std::string& err) {
  switch (t.kind) {
    case Target::Kind::Field:
      return t.field.ops->set(t.field.ptr, v, err);
    case Target::Kind::Prop:
      break;
    case Target::Kind::Null:
      err = "it is null";
      return false;
    default:
      err = "a whole section, component or object cannot be set; set one of its fields";
      return false;
  }
  switch (t.prop) {
    case Prop::Type:
      err = "the type is read-only";
      return false;
    case Prop::Name:
      return FieldTraits<std::string>::set(t.object->name, v, err);
    case Prop::Active:
    case Prop::Enabled: {
      bool on = false;
      if (!FieldTraits<bool>::set(on, v, err)) return false;
      if (t.prop == Prop::Active)
        t.object->setActive(on);
      else
        t.component->setEnabled(on);
      return true;
    }
    case Prop::LocalPosition:
    case Prop::LocalRotation:
    case Prop::LocalScale: {
      vec3 x{0};
      if (!FieldTraits<vec3>::set(x, v, err)) return false;
      if (t.prop == Prop::LocalPosition)
        t.object->setLocalPosition(x);
      else if (t.prop == Prop::LocalRotation)
        t.object->setLocalEulerAngles(x);
      else
        t.object->setLocalScale(x);
      return true;
    }
  }
  return false;
}

Console::Result Console::get(std::string_view path) {
  Result r;
  Target t;
  if (!resolve(path, t, r.error)) return r;
  r.ok = true;
  r.value = read(t);
  return r;
}

Console::Result Console::set(std::string_view path, const Json& value) {
  Result r;
  Target t;
  if (!resolve(path, t, r.error)) return r;
  std::string err;
  if (!write(t, value, err)) {
    r.error = std::string(path) + ": " + err;
    return r;
  }
  r.ok = true;
  r.value = read(t);
  return r;
}

Console::Result Console::call(std::string_view path, std::string_view opName) {
  Result r;
  Target t;
  if (!resolve(path, t, r.error)) return r;
  if (t.kind == Target::Kind::Field && isRefToComponent(t.field)) {
    t.component = t.field.ops->component(t.field.ptr);
    t.kind = t.component ? Target::Kind::Component : Target::Kind::Null;
  }
  if (t.kind == Target::Kind::Null) {
    r.error = shown(path) + " is null";
    return r;
  }
  if (t.kind != Target::Kind::Component) {
    r.error = shown(path) + " is not a component";
    return r;
  }
  const Operation* op = t.component->findOperation(opName);
  if (!op) {
    r.error = std::string(t.component->typeName()) + " has no operation " + shown(opName);
    std::string known;
    for (const Operation& o : t.component->operations()) known += (known.empty() ? "" : ", ") + o.name;
    if (!known.empty()) r.error += " (it has: " + known + ")";
    return r;
  }
  op->fn(*t.component);
  r.ok = true;
  return r;
}

Json Console::snapshot() {
  Json j = Json::object();
  j["frame"] = world_.frameCount();
  j["time"] = world_.time();
  j["realTime"] = world_.realTime();
  j["timeScale"] = world_.timeScale();
  j["fixedDeltaTime"] = world_.fixedDeltaTime();
  j["physicsSteps"] = world_.physicsSteps();
  j["timedCalls"] = world_.timers().count();
  j["tweens"] = nullptr;
  for (auto& [name, f] : stats_) j[name] = f();
  Json sections = Json::object();
  for (const Section& s : sections_) {
    // "pd.saveData" nests as sections.pd.saveData.
    Json* node = &sections;
    std::string_view n = s.name;
    for (size_t dot; (dot = n.find('.')) != std::string_view::npos; n.remove_prefix(dot + 1)) {
      node = &(*node)[std::string(n.substr(0, dot))];
      if (!node->is_object()) *node = Json::object();
    }
    (*node)[std::string(n)] = sectionJson(s);
  }
  j["sections"] = std::move(sections);
  return j;
}

// --- protocol ---

Json Console::handle(const Json& req) {
  Json reply;
  try {
    reply = dispatch(req);
  } catch (const std::exception& e) {
    reply = failure(std::string("internal error: ") + e.what());
  } catch (...) {
    reply = failure("internal error");
  }
  if (req.is_object())
    if (auto it = req.find("id"); it != req.end()) reply["id"] = *it;
  return reply;
}

std::string Console::handleLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  Json reply;
  Json req;
  bool parsed = false;
  try {
    req = Json::parse(line);
    parsed = true;
  } catch (const std::exception& e) {
    reply = failure(std::string("malformed JSON: ") + e.what());
  }
  if (parsed) reply = handle(req);
  return reply.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// One row per command: its name in "cmd" and the member that runs it.
const Console::Command Console::kCommands[] = {
    {"step", &Console::runStep},
    {"button", &Console::runButton},
    {"pointer", &Console::runPointer},
    {"get", &Console::runGet},
    {"set", &Console::runSet},
    {"call", &Console::runCall},
    {"list", &Console::runList},
    {"snapshot", &Console::runSnapshot},
    {"screenshot", &Console::runScreenshot},
    {"quit", &Console::runQuit},
};

Json Console::dispatch(const Json& req) {
  if (!req.is_object()) return failure("a command is a JSON object");
  auto cmdIt = req.find("cmd");
  if (cmdIt == req.end() || !cmdIt->is_string()) return failure("\"cmd\" must be a string");
  const std::string& cmd = cmdIt->get_ref<const std::string&>();
  for (const Command& c : kCommands)
    if (c.name == cmd) return (this->*c.run)(req);
  return failure("unknown command " + shown(cmd));
}

Json Console::runStep(const Json& req) {
  auto f = req.find("frames");
  auto s = req.find("seconds");
  if (f != req.end() && s != req.end()) return failure("give \"frames\" or \"seconds\", not both");
  long long frames = 1;
  if (f != req.end()) {
    const bool inRange =
        f->is_number_integer() &&
        (f->is_number_unsigned() ? f->get<uint64_t>() <= static_cast<uint64_t>(kMaxStepFrames)
                                 : f->get<int64_t>() >= 0 && f->get<int64_t>() <= kMaxStepFrames);
    if (!inRange)
      return failure("\"frames\" must be a whole number from 0 to " + std::to_string(kMaxStepFrames));
    frames = f->get<long long>();
  } else if (s != req.end()) {
    const double sec = s->is_number() ? s->get<double>() : -1;
    const double n = std::round(sec / static_cast<double>(kFrame));
    if (!s->is_number() || !(sec >= 0) || !(n <= static_cast<double>(kMaxStepFrames)))
      return failure("\"seconds\" must be a number from 0 to " +
                     std::to_string(kMaxStepFrames / 60) + " (60 frames a second)");
    frames = static_cast<long long>(n);
  }
  for (long long i = 0; i < frames; ++i) {
    if (frameRunner_)
      frameRunner_();
    else
      world_.frame(kFrame);
  }
  Json r = success();
  r["frame"] = world_.frameCount();
  r["time"] = world_.time();
  return r;
}

Json Console::runButton(const Json& req) {
  std::string err;
  const std::string* ev = stringArg(req, "event", err);
  if (!ev) return failure(err);
  ButtonEvent e;
  if (*ev == "down")
    e = ButtonEvent::Down;
  else if (*ev == "up")
    e = ButtonEvent::Up;
  else if (*ev == "click")
    e = ButtonEvent::Click;
  else
    return failure("\"event\" must be down, up or click, not " + shown(*ev));
  const std::string* command = stringArg(req, "command", err);
  if (!command) return failure(err);
  if (!buttonFinder_) return failure("buttons are not available");
  if (!buttonFinder_(*command, e))
    return failure("no active button carries the command " + shown(*command));
  return success();
}

Json Console::runPointer(const Json& req) {
  std::string err;
  const std::string* ev = stringArg(req, "event", err);
  if (!ev) return failure(err);
  PointerPhase p;
  if (*ev == "down")
    p = PointerPhase::Down;
  else if (*ev == "drag")
    p = PointerPhase::Drag;
  else if (*ev == "up")
    p = PointerPhase::Up;
  else
    return failure("\"event\" must be down, drag or up, not " + shown(*ev));
  float x = 0, y = 0;
  if (!numberArg(req, "x", x, err) || !numberArg(req, "y", y, err)) return failure(err);
  if (!pointerSink_) return failure("pointer input is not available");
  pointerSink_(p, vec2(x, y));
  return success();
}

// The reply to a get or set: the field's value as read.
Json Console::valueReply(Result r) {
  if (!r.ok) return failure(r.error);
  Json j = success();
  j["value"] = std::move(r.value);
  return j;
}

Json Console::runGet(const Json& req) {
  std::string err;
  const std::string* path = stringArg(req, "path", err);
  if (!path) return failure(err);
  return valueReply(get(*path));
}

Json Console::runSet(const Json& req) {
  std::string err;
  const std::string* path = stringArg(req, "path", err);
  if (!path) return failure(err);
  auto v = req.find("value");
  if (v == req.end()) return failure("\"value\" is missing");
  return valueReply(set(*path, *v));
}

Json Console::runCall(const Json& req) {
  std::string err;
  const std::string* path = stringArg(req, "path", err);
  if (!path) return failure(err);
  const std::string* op = stringArg(req, "op", err);
  if (!op) return failure(err);
  Result r = call(*path, *op);
  if (!r.ok) return failure(r.error);
  return success();
}

Json Console::runList(const Json& req) {
  std::string err;
  Json j = success();
  auto p = req.find("path");
  if (p == req.end()) {
    j["sections"] = sectionNames();
    return j;
  }
  const std::string* path = stringArg(req, "path", err);
  if (!path) return failure(err);
  Target t;
  if (!resolve(*path, t, err)) return failure(err);
  if (t.kind == Target::Kind::Field && isRefToComponent(t.field)) {
    t.component = t.field.ops->component(t.field.ptr);
    t.kind = t.component ? Target::Kind::Component : Target::Kind::Null;
  } else if (t.kind == Target::Kind::Field && isRefToObject(t.field)) {
    t.object = t.field.ops->object(t.field.ptr);
    t.kind = t.object ? Target::Kind::Object : Target::Kind::Null;
  }
  if (t.kind == Target::Kind::Component) {
    std::vector<std::string> names;
    Describer d = Describer::lister(names);
    t.component->describe(d);
    j["type"] = t.component->typeName();
    j["fields"] = names;
    Json ops = Json::array();
    for (const Operation& o : t.component->operations()) ops.push_back(o.name);
    j["operations"] = std::move(ops);
  } else if (t.kind == Target::Kind::Root) {
    Json names = Json::array();
    t.section->fields([&](std::string_view n, FieldRef) { names.push_back(std::string(n)); });
    j["fields"] = std::move(names);
  } else if (t.kind == Target::Kind::Object) {
    Json comps = Json::array();
    for (const auto& c : t.object->components())
      if (c->alive()) comps.push_back(c->typeName());
    j["components"] = std::move(comps);
  } else if (t.kind == Target::Kind::Field && isList(t.field)) {
    j["size"] = t.field.ops->size(t.field.ptr);
  } else {
    return failure(shown(*path) + " has nothing to list");
  }
  return j;
}

Json Console::runSnapshot(const Json&) {
  Json j = snapshot();
  j["ok"] = true;
  return j;
}

Json Console::runScreenshot(const Json& req) {
  std::string err;
  const std::string* file = stringArg(req, "file", err);
  if (!file) return failure(err);
  if (!screenshotter_) return failure("not rendering: screenshots need the windowed front end");
  if (!screenshotter_(*file, err)) return failure("screenshot failed: " + err);
  Json j = success();
  j["file"] = *file;
  return j;
}

Json Console::runQuit(const Json&) {
  quit_ = true;
  return success();
}

}  // namespace eng
