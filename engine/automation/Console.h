#pragma once
// The automation console: named sections of live state, read and written by dotted paths, and
// the JSON-lines protocol that QA scripts, bots and end-to-end tests drive the game with
// (docs/automation.md). It is a world service: game code registers its sections with
// world.system<eng::Console>().
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/core/System.h"
#include "engine/core/Tracked.h"

namespace eng {

class Object;
class World;

enum class ButtonEvent { Down, Up, Click };
enum class PointerPhase { Down, Drag, Up };

template <class T>
FieldRef fieldRef(T& v) {
  return FieldRef{&v, fieldOps<T>()};
}

class Console : public System {
 public:
  explicit Console(World& world);

  // Frames the console steps are exactly this long, as in the headless runner.
  static constexpr float kFrame = 1.0f / 60.0f;
  // One step command runs at most this many frames.
  static constexpr long long kMaxStepFrames = 1'000'000;

  // --- sections; a name may contain dots ("pd.saveData"); re-adding a name replaces it ---
  // A component held by a safe reference: reads as null once destroyed.
  void addComponent(std::string name, Component* c);
  // A component looked up at every access (for one that is replaced over time).
  void addComponent(std::string name, std::function<Component*()> find);
  // A root of named fields: list(emit) calls emit(name, field) for each, in order. It runs at
  // every access, so the fields may live in storage that is replaced.
  using FieldEmit = std::function<void(std::string_view, FieldRef)>;
  using FieldLister = std::function<void(const FieldEmit&)>;
  void addFields(std::string name, FieldLister list);
  // A record whose visit(v) calls v(name, field) for every field.
  template <class T>
  void addRecord(std::string name, std::function<T*()> get) {
    addFields(std::move(name), [get = std::move(get)](const FieldEmit& emit) {
      if (T* t = get())
        t->visit([&](const char* n, auto& f) { emit(n, fieldRef(f)); });
    });
  }
  void removeSection(std::string_view name);
  std::vector<std::string> sectionNames() const;

  // --- hooks the front end wires ---
  // Runs one frame of kFrame; by default world.frame(kFrame).
  void setFrameRunner(std::function<void()> run) { frameRunner_ = std::move(run); }
  // Delivers the event to the topmost active button carrying the command; false if none.
  void setButtonFinder(std::function<bool(std::string_view command, ButtonEvent)> f) {
    buttonFinder_ = std::move(f);
  }
  // Delivers a pointer event at a virtual-screen pixel (origin bottom left) like a touch.
  void setPointerSink(std::function<void(PointerPhase, vec2 pixel)> f) { pointerSink_ = std::move(f); }
  // The hooks as wired, for a front end that listens in (a recording of the run).
  const std::function<bool(std::string_view, ButtonEvent)>& buttonFinder() const { return buttonFinder_; }
  const std::function<void(PointerPhase, vec2)>& pointerSink() const { return pointerSink_; }
  // Writes a screenshot; false with err set on failure. Unset when not rendering.
  void setScreenshotter(std::function<bool(const std::string& file, std::string& err)> f) {
    screenshotter_ = std::move(f);
  }
  // A value reported at the top of every snapshot under name. "tweens" is always reported
  // (null until a provider of that name is added).
  void addStat(std::string name, std::function<Json()> f);

  // --- access by path ---
  struct Result {
    bool ok = false;
    Json value;
    std::string error;
  };
  Result get(std::string_view path);
  // On success value holds the field as read back after the write.
  Result set(std::string_view path, const Json& value);
  // Runs a registered operation of the component at path.
  Result call(std::string_view path, std::string_view op);
  Json snapshot();

  // --- protocol ---
  // Runs one command and returns its reply object; never throws.
  Json handle(const Json& request);
  // Parses and runs one line; the reply is one line of JSON without the newline.
  std::string handleLine(std::string_view line);
  bool quitRequested() const { return quit_; }

 private:
  struct Section {
    std::string name;
    Ref<Component> component;
    std::function<Component*()> find;
    FieldLister fields;
  };
  enum class Prop { Type, Name, Active, Enabled, LocalPosition, LocalRotation, LocalScale };
  struct Target {
    enum class Kind { Null, Root, Field, Component, Object, Prop } kind = Kind::Null;
    const Section* section = nullptr;
    FieldRef field;
    Component* component = nullptr;
    Object* object = nullptr;
    Prop prop = Prop::Name;
  };
  bool resolve(std::string_view path, Target& out, std::string& err);
  Json read(const Target& t);
  bool write(const Target& t, const Json& v, std::string& err);
  Json sectionJson(const Section& s);
  Json dispatch(const Json& req);

  // The commands, one member each; dispatch finds them in kCommands by name.
  using Handler = Json (Console::*)(const Json& req);
  struct Command {
    std::string_view name;
    Handler run;
  };
  static const Command kCommands[];
  Json runStep(const Json& req);
  Json runButton(const Json& req);
  Json runPointer(const Json& req);
  Json runGet(const Json& req);
  Json runSet(const Json& req);
  Json runCall(const Json& req);
  Json runList(const Json& req);
  Json runSnapshot(const Json& req);
  Json runScreenshot(const Json& req);
  Json runQuit(const Json& req);
  static Json valueReply(Result r);

  World& world_;
  std::vector<Section> sections_;
  std::vector<std::pair<std::string, std::function<Json()>>> stats_;
  std::function<void()> frameRunner_;
  std::function<bool(std::string_view, ButtonEvent)> buttonFinder_;
  std::function<void(PointerPhase, vec2)> pointerSink_;
  std::function<bool(const std::string&, std::string&)> screenshotter_;
  bool quit_ = false;
};

}  // namespace eng
