/*
 * Checks the console's path access, JSON-lines protocol and serving loop against a small live
 * world, then the headless frame loop. Most tests share a fixture that links three components into
 * a chain and registers the first, plus a plain record, so paths must follow references to reach
 * the rest. Some call get and set directly; others send text through handleLine and parse the
 * reply, which also proves the reply is valid JSON. Expected failures are matched by a fragment of
 * their error text, and the C++ members are then read to show that writes reached them or that
 * refused commands left them alone.
 */
#include "engine/automation/Console.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "engine/automation/Headless.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace eng {
namespace {

using ::testing::HasSubstr;

// Has one field for each kind of value the tests read or write: integers of two widths, float,
// bool, string, vector, single references and lists.
struct Node : ComponentT<Node> {
  static constexpr const char* kTypeName = "Node";
  int count = 0;
  int16_t small = 0;
  float speed = 1.5f;
  bool flag = false;
  std::string label = "n";
  vec3 dir{0, 0, 1};
  Ref<Node> next;
  Ref<Object> target;
  std::vector<Ref<Node>> items;
  std::vector<int> numbers{10, 20, 30};
  // Left out of describe(), so no path reaches it; tests read it directly to count how often the
  // operation ran.
  int bumps = 0;
  void Bump() { ++bumps; }
  // The order of registration shows in the list reply, where "count" is expected first.
  void describe(Describer& d) override {
    d.field("count", count);
    d.field("small", small);
    d.field("speed", speed);
    d.field("flag", flag);
    d.field("label", label);
    d.field("dir", dir);
    d.field("next", next);
    d.field("target", target);
    d.field("items", items);
    d.field("numbers", numbers);
    d.op("Bump", &Node::Bump);
  }
};

// A record with visit(), the way the save record lists its fields.
struct Record {
  // 64 bits wide, so that 9000000000, which no 32-bit field can hold, is a valid write here.
  int64_t gold = 5;
  std::string language = "eng";
  std::vector<int32_t> owned{1, 0};
  template <class V>
  void visit(V&& v) {
    v("gold", gold);
    v("language", language);
    v("owned", owned);
  }
};

// Builds the graph the expected values depend on: A.next is B, B.next is C, A.items is [B, C] and
// A.target is C's object. Counts are 1, 2 and 3, so a number alone tells which node a path
// reached.
class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest() : console(world.system<Console>()) {
    a = make("A");
    b = make("B");
    c = make("C");
    a->count = 1;
    b->count = 2;
    c->count = 3;
    a->next = b;
    b->next = c;
    a->items = {Ref<Node>(b), Ref<Node>(c)};
    a->target = c->object();
    a->object()->setLocalPosition(vec3(1, 2, 3));
    // Only A is registered. B and C have no section of their own and can be reached only through
    // A's references.
    console.addComponent("core.a", a);
    console.addRecord<Record>("pd.record", [this] { return &record; });
  }
  Node* make(const char* name) { return world.create(name)->add<Node>(); }
  Json reply(const std::string& line) { return Json::parse(console.handleLine(line)); }

  // Must stay declared before console: members are initialised in declaration order, and the
  // console reference is taken from this world.
  World world;
  Console& console;
  Node* a;
  Node* b;
  Node* c;
  Record record;
};

TEST_F(ConsoleTest, PathsFollowReferencesListsAndObjects) {
  // For example, items.0.next.count goes to B, then to B's next, which is C, and gives 3.
  // target.Node.count goes from an object to its component by type name. The pose, name and active
  // state are reached from a component although describe() does not list them.
  const std::pair<const char*, Json> cases[] = {
      {"core.a.count", 1},
      {"core.a.next.count", 2},
      {"core.a.next.next.label", "n"},
      {"core.a.items.1.count", 3},
      {"core.a.items.0.next.count", 3},
      {"core.a.numbers.2", 30},
      {"core.a.localPosition", Json::array({1.0, 2.0, 3.0})},
      {"core.a.name", "A"},
      {"core.a.type", "Node"},
      {"core.a.next.active", true},
      {"core.a.target.name", "C"},
      {"core.a.target.Node.count", 3},
      {"pd.record.gold", 5},
      {"pd.record.owned.0", 1},
  };
  for (const auto& [path, want] : cases) {
    auto r = console.get(path);
    // Stops at the first path that fails to resolve, since its value would mean nothing; the
    // message carries the path and the console's own error.
    ASSERT_TRUE(r.ok) << path << ": " << r.error;
    EXPECT_EQ(r.value, want) << path;
  }
}

TEST_F(ConsoleTest, BadPathsExplainThemselves) {
  // items holds two entries, so index 2 is out of range, while -1 is refused earlier as not being
  // an index. A vector such as localPosition is a single value, so no path goes on to its x.
  // Doubled and trailing dots both count as an empty name.
  const std::pair<const char*, const char*> cases[] = {
      {"nothing.here", "no section"},
      {"core", "no section"},  // only "core.a" is registered
      {"core.a.missing", "no field 'missing'"},
      {"core.a.items.2", "out of range"},
      {"core.a.items.x", "not an index"},
      {"core.a.items.-1", "not an index"},
      {"core.a.count.more", "is a value"},
      {"core.a.localPosition.x", "is a value"},
      {"core.a..count", "empty name"},
      {"core.a.count.", "empty name"},
      {"core.a.", "empty name"},
      {"core.a.target.Camera", "no field or component"},
      {"pd.record.silver", "no field 'silver'"},
  };
  for (const auto& [path, want] : cases) {
    auto r = console.get(path);
    EXPECT_FALSE(r.ok) << path;
    EXPECT_THAT(r.error, HasSubstr(want)) << path;
  }
}

TEST_F(ConsoleTest, SetChecksTypesAndReadsBack) {
  struct Case {
    const char* path;
    Json value;
    const char* error;  // null when the write must succeed
  };
  // The rows run in order on one fixture, so later rows see earlier writes and the checks at the
  // end expect the last successful value of each path. The refused write to next must leave B in
  // place, or the following next.next.count row would not reach C. 40000 is above the 16-bit
  // maximum of 32767, while -32768 is exactly the minimum.
  const Case cases[] = {
      {"core.a.count", 7, nullptr},
      {"core.a.count", -7, nullptr},
      {"core.a.count", 1.5, "expected an integer"},
      {"core.a.count", "7", "expected an integer"},
      {"core.a.count", 3000000000LL, "in range"},
      {"core.a.small", 40000, "in range"},
      {"core.a.small", -32768, nullptr},
      {"core.a.speed", 2, nullptr},
      {"core.a.speed", true, "expected a number"},
      {"core.a.flag", true, nullptr},
      {"core.a.flag", 1, "expected a boolean"},
      {"core.a.label", "hi", nullptr},
      {"core.a.label", nullptr, "expected a string"},
      {"core.a.dir", Json::array({1, 2, 3}), nullptr},
      {"core.a.dir", Json::array({1, 2}), "array of numbers"},
      {"core.a.dir", Json::array({1, "2", 3}), "array of numbers"},
      {"core.a.numbers", Json::array({4, 5}), nullptr},
      {"core.a.numbers", Json::array({4, "x"}), "expected an integer"},
      {"core.a.next", Json::object(), "only be set to null"},
      {"core.a.next.next.count", 9, nullptr},
      {"core.a.localScale", Json::array({2, 2, 2}), nullptr},
      {"core.a.localRotation", Json::array({0, 90, 0}), nullptr},
      {"core.a.type", "Other", "read-only"},
      {"core.a.name", "Renamed", nullptr},
      {"core.a.target", nullptr, nullptr},
      {"pd.record.gold", 9000000000LL, nullptr},
      {"pd.record.language", 3, "expected a string"},
      {"pd.record.owned.1", 1, nullptr},
      {"pd.record", Json::object(), "cannot be set"},
      {"core.a", 1, "cannot be set"},
  };
  for (const auto& k : cases) {
    // Taken before the write, so a refused one can be shown to change nothing. For numbers, [4,
    // "x"] must not store the 4 and then fail: the list stays [4, 5] from the row before.
    auto before = console.get(k.path).value;
    auto r = console.set(k.path, k.value);
    if (k.error) {
      EXPECT_FALSE(r.ok) << k.path << " = " << k.value;
      EXPECT_THAT(r.error, HasSubstr(k.error)) << k.path;
      EXPECT_EQ(console.get(k.path).value, before) << k.path << " changed by a failed write";
    } else {
      ASSERT_TRUE(r.ok) << k.path << ": " << r.error;
      // The value returned by set must match a separate get, so a caller need not read again after
      // writing.
      EXPECT_EQ(r.value, console.get(k.path).value) << k.path;
    }
  }
  // The writes reached the real storage.
  EXPECT_EQ(a->count, -7);
  EXPECT_EQ(a->small, -32768);
  // A float field takes the JSON integer 2, though an integer field refuses 1.5.
  EXPECT_EQ(a->speed, 2.0f);
  EXPECT_EQ(a->dir, vec3(1, 2, 3));
  EXPECT_EQ(a->numbers, (std::vector<int>{4, 5}));
  // Written through core.a.next.next, so it lands in C and not in the registered component.
  EXPECT_EQ(c->count, 9);
  EXPECT_EQ(a->object()->localScale(), vec3(2));
  EXPECT_EQ(a->object()->localEulerAngles(), vec3(0, 90, 0));
  EXPECT_EQ(a->object()->name, "Renamed");
  EXPECT_FALSE(a->target);
  EXPECT_EQ(record.gold, 9000000000LL);
  EXPECT_EQ(record.owned, (std::vector<int32_t>{1, 1}));
}

TEST_F(ConsoleTest, ActiveAndEnabledGoThroughTheObjectAndComponent) {
  // Written by path on B, then on A, and checked through their own accessors, activeSelf() and
  // enabled(), not by reading the path back.
  ASSERT_TRUE(console.set("core.a.next.active", false).ok);
  EXPECT_FALSE(b->object()->activeSelf());
  ASSERT_TRUE(console.set("core.a.enabled", false).ok);
  EXPECT_FALSE(a->enabled());
}

TEST_F(ConsoleTest, DestroyedReferencesReadAsNull) {
  world.destroy(c->object());  // not yet freed: Refs already read as none
  EXPECT_EQ(console.get("core.a.next.next").value, nullptr);
  // The list keeps its dead entry as null rather than closing the gap, so the indexes of other
  // entries do not shift.
  EXPECT_EQ(console.get("core.a.items").value[1], nullptr);
  EXPECT_EQ(console.get("core.a.items.1").value, nullptr);
  EXPECT_EQ(console.get("core.a.target").value, nullptr);
  // Reading a dead reference succeeds with null, but going one step past it is an error.
  auto deeper = console.get("core.a.next.next.count");
  EXPECT_FALSE(deeper.ok);
  EXPECT_THAT(deeper.error, HasSubstr("is null"));
  // Must come before the next frame: c is a raw pointer, and its memory goes away once the frame
  // frees the object.
  EXPECT_EQ(componentJson(c, 0), nullptr);
  world.frame(Console::kFrame);  // freed now

  world.destroy(a->object());
  // The section outlives its component: the bare name still reads as null, while paths below it
  // fail for reads and writes alike.
  EXPECT_EQ(console.get("core.a").value, nullptr);
  EXPECT_FALSE(console.get("core.a.count").ok);
  EXPECT_FALSE(console.set("core.a.count", 1).ok);
  world.frame(Console::kFrame);
  EXPECT_EQ(console.snapshot()["sections"]["core"]["a"], nullptr);
}

TEST_F(ConsoleTest, ComponentJsonCarriesPoseAndStopsCyclesWithStubs) {
  c->next = a;  // a -> b -> c -> a -> ...
  Json j = componentJson(a, 0);  // not const: a missing key reads as null, not UB
  EXPECT_EQ(j["type"], "Node");
  EXPECT_EQ(j["name"], "A");
  EXPECT_EQ(j["active"], true);
  EXPECT_EQ(j["localPosition"], Json::array({1.0, 2.0, 3.0}));
  EXPECT_EQ(j["localRotation"], Json::array({0.0, 0.0, 0.0}));
  EXPECT_EQ(j["localScale"], Json::array({1.0, 1.0, 1.0}));
  EXPECT_EQ(j["count"], 1);
  EXPECT_EQ(j["numbers"], Json::array({10, 20, 30}));
  // Two levels of references are expanded, the third is only named.
  EXPECT_EQ(j["next"]["count"], 2);
  EXPECT_EQ(j["next"]["next"]["count"], 3);
  const Json stub = j["next"]["next"]["next"];
  // Comparing the whole object shows that the stub holds its type and name and nothing else.
  EXPECT_EQ(stub, (Json{{"type", "Node"}, {"name", "A"}}));
  // Going through a list entry uses up a level just as a plain reference does: items[0] is B, its
  // next is C, and the next after that is the stub for A.
  EXPECT_EQ(j["items"][0]["next"]["next"], (Json{{"type", "Node"}, {"name", "A"}}));
  EXPECT_EQ(j["target"]["type"], "Object");
  EXPECT_EQ(j["target"]["components"], Json::array({"Node"}));
}

TEST_F(ConsoleTest, CallRunsNamedOperations) {
  EXPECT_TRUE(reply(R"({"cmd":"call","path":"core.a.next","op":"Bump"})")["ok"]);
  EXPECT_EQ(b->bumps, 1);
  Json bad = reply(R"({"cmd":"call","path":"core.a","op":"Explode"})");
  EXPECT_FALSE(bad["ok"]);
  // The request never mentions Bump, so finding it in the error shows that the reply lists the
  // operations the component does have.
  EXPECT_THAT(bad["error"].get<std::string>(), HasSubstr("Bump"));
  // An operation needs a path that ends at a component, and count is a plain value; the line after
  // it leaves out op altogether.
  EXPECT_FALSE(reply(R"({"cmd":"call","path":"core.a.count","op":"Bump"})")["ok"]);
  EXPECT_FALSE(reply(R"({"cmd":"call","path":"core.a"})")["ok"]);
}

TEST_F(ConsoleTest, StepAdvancesFramesAndGameTime) {
  Json r = reply(R"({"cmd":"step","frames":60})");
  ASSERT_TRUE(r["ok"]) << r;
  EXPECT_EQ(r["frame"], 60);
  EXPECT_NEAR(r["time"].get<double>(), 1.0, 1e-6);
  // Half a second is 30 frames of 1/60 s, so the running frame count goes from 60 to 90.
  r = reply(R"({"cmd":"step","seconds":0.5})");
  EXPECT_EQ(r["frame"], 90);
  EXPECT_NEAR(r["time"].get<double>(), 1.5, 1e-6);
  // 1.5 s of game time at 0.02 s per physics step gives 75 steps.
  EXPECT_EQ(world.physicsSteps(), 75u);
  // A stopped clock: frames still run, game time does not move.
  world.setTimeScale(0);
  r = reply(R"({"cmd":"step","frames":30})");
  EXPECT_EQ(r["frame"], 120);
  EXPECT_NEAR(r["time"].get<double>(), 1.5, 1e-6);
  // With neither frames nor seconds given, step runs a single frame.
  EXPECT_EQ(reply(R"({"cmd":"step"})")["frame"], 121);

  int runs = 0;
  // The hook takes the place of the default world.frame call and must be called once per requested
  // frame.
  console.setFrameRunner([&] { ++runs; });
  reply(R"({"cmd":"step","frames":4})");
  EXPECT_EQ(runs, 4);
}

TEST_F(ConsoleTest, SnapshotHoldsClockCountsAndNestedSections) {
  // Both calls are due long after the three frames that follow, which last 0.05 s, so neither has
  // run and timedCalls is 2.
  a->invoke("Bump", 5);
  a->invokeRepeating("Bump", 1, 1);
  reply(R"({"cmd":"step","frames":3})");
  Json s = reply(R"({"cmd":"snapshot"})");
  ASSERT_TRUE(s["ok"]);
  EXPECT_EQ(s["frame"], 3);
  EXPECT_NEAR(s["time"].get<double>(), 0.05, 1e-6);
  EXPECT_EQ(s["timeScale"], 1.0);
  EXPECT_NEAR(s["fixedDeltaTime"].get<double>(), 0.02, 1e-7);
  // 0.05 s holds two whole physics steps of 0.02 s; the remaining 0.01 s is not enough for a
  // third.
  EXPECT_EQ(s["physicsSteps"], 2);
  EXPECT_EQ(s["timedCalls"], 2);
  // The presence of the key is checked separately because indexing a missing key also reads as
  // null, so the next line alone would prove nothing.
  EXPECT_TRUE(s.contains("tweens"));
  EXPECT_EQ(s["tweens"], nullptr);
  EXPECT_EQ(s["sections"]["core"]["a"]["count"], 1);
  EXPECT_EQ(s["sections"]["core"]["a"]["next"]["count"], 2);
  // The dot in "pd.record" becomes nesting: the record sits under pd, not under a key that
  // contains a dot.
  EXPECT_EQ(s["sections"]["pd"]["record"], (Json{{"gold", 5}, {"language", "eng"}, {"owned", {1, 0}}}));

  size_t live = 0;
  console.addStat("tweens", [&] { return Json(live); });
  // Changed after the provider was added, so 4321 can appear only if the provider runs when the
  // snapshot is taken.
  live = 4321;
  EXPECT_EQ(console.snapshot()["tweens"], 4321);
}

TEST_F(ConsoleTest, SectionsFoundAtEveryAccessFollowReplacement) {
  Node* current = b;
  // Captures current by reference, so each reassignment below is what the next access finds.
  console.addComponent("level", [&]() -> Component* { return current; });
  EXPECT_EQ(console.get("level.count").value, 2);
  current = c;
  EXPECT_EQ(console.get("level.count").value, 3);
  current = nullptr;
  // A finder that returns null still leaves a section that reads as null; only after removeSection
  // does the path itself fail.
  EXPECT_EQ(console.get("level").value, nullptr);
  console.removeSection("level");
  EXPECT_FALSE(console.get("level").ok);
}

TEST_F(ConsoleTest, ButtonsPointersAndScreenshotsGoThroughTheirHooks) {
  // Nothing wired: clear errors.
  EXPECT_FALSE(reply(R"({"cmd":"button","event":"click","command":"play"})")["ok"]);
  EXPECT_FALSE(reply(R"({"cmd":"pointer","event":"down","x":1,"y":2})")["ok"]);
  Json shot = reply(R"({"cmd":"screenshot","file":"a.png"})");
  EXPECT_FALSE(shot["ok"]);
  EXPECT_THAT(shot["error"].get<std::string>(), HasSubstr("not rendering"));

  std::vector<std::pair<std::string, ButtonEvent>> pressed;
  console.setButtonFinder([&](std::string_view cmd, ButtonEvent e) {
    // Returning false stands for no button carrying the command; the reply must then fail and name
    // that command.
    if (cmd != "play") return false;
    pressed.emplace_back(cmd, e);
    return true;
  });
  std::vector<std::pair<PointerPhase, vec2>> touches;
  console.setPointerSink([&](PointerPhase p, vec2 at) { touches.emplace_back(p, at); });

  EXPECT_TRUE(reply(R"({"cmd":"button","event":"down","command":"play"})")["ok"]);
  EXPECT_TRUE(reply(R"({"cmd":"button","event":"up","command":"play"})")["ok"]);
  EXPECT_TRUE(reply(R"({"cmd":"button","event":"click","command":"play"})")["ok"]);
  Json none = reply(R"({"cmd":"button","event":"click","command":"shop"})");
  EXPECT_FALSE(none["ok"]);
  EXPECT_THAT(none["error"].get<std::string>(), HasSubstr("'shop'"));
  EXPECT_FALSE(reply(R"({"cmd":"button","event":"drag","command":"play"})")["ok"]);
  // The lambda would have recorded "drag" with the play command, so a count of three shows that an
  // unknown event name is refused before the finder is called.
  ASSERT_EQ(pressed.size(), 3u);
  EXPECT_EQ(pressed[0].second, ButtonEvent::Down);
  EXPECT_EQ(pressed[1].second, ButtonEvent::Up);
  EXPECT_EQ(pressed[2].second, ButtonEvent::Click);

  EXPECT_TRUE(reply(R"({"cmd":"pointer","event":"down","x":540,"y":1170.5})")["ok"]);
  EXPECT_TRUE(reply(R"({"cmd":"pointer","event":"drag","x":600,"y":1200})")["ok"]);
  EXPECT_TRUE(reply(R"({"cmd":"pointer","event":"up","x":600,"y":1200})")["ok"]);
  EXPECT_FALSE(reply(R"({"cmd":"pointer","event":"click","x":1,"y":1})")["ok"]);
  EXPECT_FALSE(reply(R"({"cmd":"pointer","event":"down","x":"1","y":1})")["ok"]);
  EXPECT_FALSE(reply(R"({"cmd":"pointer","event":"down","x":1})")["ok"]);
  // Likewise, the unknown event, the x given as a string and the missing y never reach the sink.
  ASSERT_EQ(touches.size(), 3u);
  EXPECT_EQ(touches[0].first, PointerPhase::Down);
  EXPECT_EQ(touches[0].second, vec2(540, 1170.5f));
  EXPECT_EQ(touches[1].first, PointerPhase::Drag);
  EXPECT_EQ(touches[2].first, PointerPhase::Up);

  console.setScreenshotter([](const std::string& f, std::string& err) {
    // Set even when the call succeeds, so the ok.png case shows that the reply follows the
    // returned bool and not the error text.
    err = "disk full";
    return f == "ok.png";
  });
  EXPECT_TRUE(reply(R"({"cmd":"screenshot","file":"ok.png"})")["ok"]);
  EXPECT_THAT(reply(R"({"cmd":"screenshot","file":"x.png"})")["error"].get<std::string>(),
              HasSubstr("disk full"));
}

TEST_F(ConsoleTest, ListNamesSectionsFieldsAndOperations) {
  Json r = reply(R"({"cmd":"list"})");
  // Section names stay whole and dotted here, unlike the nesting in a snapshot.
  EXPECT_EQ(r["sections"], Json::array({"core.a", "pd.record"}));
  r = reply(R"({"cmd":"list","path":"core.a.next"})");
  EXPECT_EQ(r["type"], "Node");
  EXPECT_EQ(r["fields"][0], "count");
  EXPECT_EQ(r["operations"], Json::array({"Bump"}));
  EXPECT_EQ(reply(R"({"cmd":"list","path":"pd.record"})")["fields"],
            Json::array({"gold", "language", "owned"}));
  // What list returns depends on what the path ends at: a list gives its size, an object its
  // components, and a plain value such as count an error.
  EXPECT_EQ(reply(R"({"cmd":"list","path":"core.a.items"})")["size"], 2);
  EXPECT_EQ(reply(R"({"cmd":"list","path":"core.a.target"})")["components"], Json::array({"Node"}));
  EXPECT_FALSE(reply(R"({"cmd":"list","path":"core.a.count"})")["ok"]);
}

TEST_F(ConsoleTest, BadCommandsGetErrorReplies) {
  // Covers text that is not JSON, JSON that is not an object, missing or mistyped arguments, and
  // step sizes out of bounds. 1000000001 is over kMaxStepFrames, 18446744073709551615 does not fit
  // a signed 64-bit integer, and frames may not be combined with seconds. The last line is not
  // valid UTF-8, yet its reply must still parse as JSON.
  const char* lines[] = {
      "garbage",
      "{",
      "[]",
      "42",
      "null",
      "{}",
      R"({"cmd":5})",
      R"({"cmd":"fly"})",
      R"({"cmd":"step","frames":-1})",
      R"({"cmd":"step","frames":1.5})",
      R"({"cmd":"step","frames":"10"})",
      R"({"cmd":"step","frames":1000000001})",
      R"({"cmd":"step","frames":18446744073709551615})",
      R"({"cmd":"step","seconds":-0.1})",
      R"({"cmd":"step","seconds":1e300})",
      R"({"cmd":"step","seconds":"1"})",
      R"({"cmd":"step","frames":1,"seconds":1})",
      R"({"cmd":"get"})",
      R"({"cmd":"get","path":""})",
      R"({"cmd":"get","path":7})",
      R"({"cmd":"set","path":"core.a.count"})",
      R"({"cmd":"button","command":"play"})",
      R"({"cmd":"screenshot"})",
      "{\"cmd\":\"\xff\xfe\"}",
  };
  for (const char* line : lines) {
    const std::string out = console.handleLine(line);
    EXPECT_EQ(out.find('\n'), std::string::npos) << line;
    Json r = Json::parse(out);
    EXPECT_EQ(r["ok"], false) << line;
    EXPECT_TRUE(r["error"].is_string() && !r["error"].get<std::string>().empty()) << line;
  }
  // No frame ran and count kept its value, so none of the refused commands took partial effect.
  EXPECT_EQ(world.frameCount(), 0u);
  EXPECT_EQ(a->count, 1);
}

TEST_F(ConsoleTest, RequestIdsAreEchoed) {
  EXPECT_EQ(reply(R"({"cmd":"get","path":"core.a.count","id":17})")["id"], 17);
  // The id comes back with its own JSON type, and on an error reply too, so a client can match
  // failures to requests.
  EXPECT_EQ(reply(R"({"cmd":"nope","id":"x"})")["id"], "x");
}

TEST_F(ConsoleTest, GarbageNeverCrashesAndAlwaysGetsOneReply) {
  // The fixed seed gives the same sequence of lines on every run, so a failure can be reproduced.
  Random rng(99);
  const std::string valid[] = {
      R"({"cmd":"get","path":"core.a.items.1.next"})",
      R"({"cmd":"set","path":"core.a.numbers.0","value":[1,{"a":null}]})",
      R"({"cmd":"step","frames":2})",
      R"({"cmd":"snapshot"})",
      R"({"cmd":"list","path":"core.a"})",
      R"({"cmd":"call","path":"core.a","op":"Bump"})",
  };
  // Mostly characters that JSON gives meaning to, so that many edits stay close to valid input,
  // plus a control byte, a two-byte UTF-8 character and 0xff, which UTF-8 never uses.
  const std::string alphabet = "{}[]\":,.0123456789-eE+ abcdefgnulrtsxyz\\\x01\xc3\xa9\xff";
  for (int i = 0; i < 3000; ++i) {
    // The indexing here and below relies on range(lo, hi) leaving out hi: 0 to 5 for the six
    // lines, and one to five edits.
    std::string line = valid[static_cast<size_t>(rng.range(0, 6))];
    const int edits = rng.range(1, 6);
    // Erasing can empty the line, and then there is no position left to pick.
    for (int e = 0; e < edits && !line.empty(); ++e) {
      const size_t at = static_cast<size_t>(rng.range(0, static_cast<int>(line.size())));
      const char ch = alphabet[static_cast<size_t>(rng.range(0, static_cast<int>(alphabet.size())))];
      switch (rng.range(0, 3)) {
        case 0: line[at] = ch; break;
        case 1: line.insert(line.begin() + static_cast<long>(at), ch); break;
        default: line.erase(at, 1); break;
      }
    }
    const std::string out = console.handleLine(line);
    ASSERT_EQ(out.find('\n'), std::string::npos) << line;
    Json r = Json::parse(out);
    // Only the type is checked, because an edited line may still be a valid command and succeed.
    ASSERT_TRUE(r["ok"].is_boolean()) << line;
  }
  // Deep nesting does not blow the stack.
  EXPECT_EQ(reply(std::string(200000, '['))["ok"], false);
  // This nesting is balanced, so unlike the line above it is well-formed JSON. count takes only
  // integers, so an error is the right answer at any depth; what matters is that a reply comes
  // back.
  EXPECT_EQ(reply(R"({"cmd":"set","path":"core.a.count","value":)" + std::string(100000, '[') +
                  std::string(100000, ']') + "}")["ok"],
            false);
}

TEST_F(ConsoleTest, ServeRepliesOncePerCommandUntilQuit) {
  // The first line ends in \r\n, which must not spoil the command. The two blank lines get no
  // reply, and the bad line gets an error without ending the loop. The step after quit must not
  // run.
  std::istringstream in(
      "{\"cmd\":\"step\",\"frames\":2}\r\n"
      "\n"
      "   \n"
      "not json\n"
      "{\"cmd\":\"quit\"}\n"
      "{\"cmd\":\"step\",\"frames\":100}\n");
  std::ostringstream out;
  serveConsole(console, in, out);
  std::istringstream lines(out.str());
  std::vector<Json> replies;
  for (std::string l; std::getline(lines, l);) replies.push_back(Json::parse(l));
  // One reply each for step, the bad line and quit.
  ASSERT_EQ(replies.size(), 3u);
  EXPECT_EQ(replies[0]["frame"], 2);
  EXPECT_EQ(replies[1]["ok"], false);
  EXPECT_EQ(replies[2], (Json{{"ok", true}}));
  EXPECT_TRUE(console.quitRequested());
  // Two frames, not 102: nothing after quit was executed.
  EXPECT_EQ(world.frameCount(), 2u);
}

TEST(Headless, RunsWholeFramesUntilTheLimitOrAStop) {
  World w;
  EXPECT_EQ(runHeadless(w, 120, nullptr), 120u);
  EXPECT_NEAR(w.time(), 2.0, 1e-5);
  // 120 frames last 2 s, which is 100 physics steps of 0.02 s.
  EXPECT_EQ(w.physicsSteps(), 100u);
  int polls = 0;
  // The stop test runs before each frame and first returns true on the eighth poll, so seven
  // frames run and the total becomes 127.
  EXPECT_EQ(runHeadless(w, kNoFrameLimit, [&] { return ++polls > 7; }), 7u);
  EXPECT_EQ(w.frameCount(), 127u);
}

}  // namespace
}  // namespace eng
