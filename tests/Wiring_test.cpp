// The wiring of the whole game, checked on the booted main scene: every collaborator the scene
// needs is set, every reference field of every component is reachable from the console, every
// button carries a command the router knows, and every reward type has its receiver. Names of
// screens still being built are listed once, in game/Subsystems.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/automation/Console.h"
#include "engine/core/World.h"
#include "game/core/ButtonCore.h"
#include "game/core/DataManager.h"
#include "game/core/Wiring.h"
#include "game/core/gv.h"
#include "game/level/Runner_SceneManager.h"
#include "tests/CoreTestSupport.h"

namespace sr::test {
namespace {

namespace fs = std::filesystem;

// Every command a button of the game may carry, and every reward type a rewarded action may
// grant.
constexpr std::string_view kCommands[] = {
    "tap", "drive", "grabMeter", "tapReload", "throwBomb", "retry", "retryRewardYes",
    "retryRewardNoThanks", "TreasureOpen", "TreasureNoThanks", "next", "homeChoice0",
    "homeChoice1", "saveQuestion0", "saveQuestion1", "tapToPlay", "play", "cityBtn0", "cityBtn1",
    "cityBtn2", "tutorialSafeHouse", "toggleAim", "gunMenuBtn", "closeGuns", "purchaseVehicle",
    "closeVehicles", "chooseGun0", "chooseGun1", "gunsNoThanks", "cashBox", "closeSafeHouse",
    "upgradeIdle", "pickJob0", "pickJob1", "fullSafeYes", "fullSafeNo", "storageChest",
    "storageChestReward", "storageNoThanks", "OfferOk", "OfferNo", "eliteOk", "okNoAds",
    "survey0", "survey1", "survey2", "survey3", "survey4", "notifyYes", "notifyNo", "rateYes",
    "rateNo", "settings", "closeSettings", "sfx", "haptics", "language", "invisDebug",
    "closeDebug", "debugBtn",
};
constexpr std::string_view kRewards[] = {
    "retryGrab", "bossChest", "savePersonReward", "offer", "offerPost",
    "pickJob", "maxPeople", "gunShopGun", "storageReward", "doubleSpeed",
};

template <class Span>
bool Contains(const Span& s, std::string_view name) {
  return std::find(std::begin(s), std::end(s), name) != std::end(s);
}
bool Routed(std::string_view command) {
  for (Press p : {Press::Down, Press::Up, Press::Click})
    if (FindCommand(p, command)) return true;
  return false;
}
bool Pending(std::string_view field) { return Contains(PendingFields(), field); }

// The reference fields (Ref, and lists of Refs) each component class declares, read from the
// game's headers: class name -> field names.
std::map<std::string, std::vector<std::string>> DeclaredReferences() {
  std::map<std::string, std::vector<std::string>> out;
  const std::regex head(R"(^(?:class|struct) (\w+) (?:final )?: public eng::ComponentT<\1> \{)");
  const std::regex ref(
      R"(^\s+(?:eng::Ref<[\w:]+>|std::vector<eng::Ref<[\w:]+>>|std::array<eng::Ref<[\w:]+>, \w+>) ([\w, ]+?)(?: = [^;]*)?;)");
  for (const char* folder : {"game", "content"}) {
    for (const auto& e : fs::recursive_directory_iterator(fs::path(SR_SOURCE_DIR) / folder)) {
      if (!e.is_regular_file() || e.path().extension() != ".h") continue;
      std::ifstream in(e.path());
      std::string line, current;
      while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_search(line, m, head)) {
          current = m[1];
          out[current];
        } else if (line.rfind("};", 0) == 0) {
          current.clear();
        } else if (!current.empty() && std::regex_search(line, m, ref)) {
          std::stringstream names(m[1].str());
          for (std::string n; std::getline(names, n, ',');) {
            n.erase(0, n.find_first_not_of(' '));
            out[current].push_back(n);
          }
        }
      }
    }
  }
  return out;
}

bool SourceRegistersOp(const fs::path& file, const std::string& name) {
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text.find("d.op(\"" + name + "\"") != std::string::npos;
}

std::vector<std::string> Registered(eng::Component& c) {
  std::vector<std::string> names;
  eng::Describer d = eng::Describer::lister(names);
  c.describe(d);
  return names;
}

// The game as the executable boots it (console sections included), first frame run.
class WiringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetRunState();
    pd::saveData() = SaveData{};
    LaunchOptions opts;
    opts.dataDir = dir_.str();
    opts.headless = true;
    ASSERT_TRUE(bootGame(world_, opts));
    world_.frame(1 / 60.0f);
    // What only the templates hold, made under an inactive holder so that nothing of it runs.
    eng::Object* holder = world_.create("TemplateHolder");
    holder->setActive(false);
    for (const std::string& name : eng::templateNames()) world_.instantiate(name, holder);
  }
  void TearDown() override {
    world_.clear();
    resetRunState();
    pd::saveData() = SaveData{};
  }
  eng::Console& Console() { return world_.system<eng::Console>(); }

  TempDataDir dir_;
  eng::World world_;
  LogCapture log_;
};

TEST_F(WiringTest, TheRouterTablesAreSound) {
  EXPECT_TRUE(RowConflicts().empty());
  for (std::string_view p : PendingCommands()) EXPECT_TRUE(Contains(kCommands, p)) << p << " is no command of the game";
  for (std::string_view p : PendingRewards()) EXPECT_TRUE(Contains(kRewards, p)) << p << " is no reward of the game";
  for (std::string_view c : kCommands) EXPECT_TRUE(Routed(c) || Contains(PendingCommands(), c)) << c;
  for (std::string_view r : kRewards) EXPECT_TRUE(FindReward(r) || Contains(PendingRewards(), r)) << r;
}

TEST_F(WiringTest, EveryButtonCarriesACommandTheRouterKnows) {
  int buttons = 0;
  world_.forEachComponent([&](eng::Component& c) {
    auto* b = dynamic_cast<ButtonCore*>(&c);
    if (!b) return;
    ++buttons;
    EXPECT_TRUE(Contains(kCommands, b->buttonID)) << b->object()->name << " carries \"" << b->buttonID << "\"";
    EXPECT_TRUE(Routed(b->buttonID) || Contains(PendingCommands(), b->buttonID))
        << b->object()->name << ": \"" << b->buttonID << "\" is routed nowhere";
  });
  EXPECT_GT(buttons, 0);
}

TEST_F(WiringTest, EveryCollaboratorOfTheSceneIsSet) {
  // Core's and the HUD's references, read through the console as a script would.
  const auto declared = DeclaredReferences();
  for (const auto& [owner, path] : {std::pair{"Core", "core"}, std::pair{"MainUI", "core.mainUI"}}) {
    ASSERT_TRUE(declared.count(owner)) << owner;
    for (const std::string& field : declared.at(owner)) {
      const std::string full = std::string(path) + "." + field;
      if (Pending(full)) continue;
      if (full == "core.levelRunner") continue;  // checked below: it is the level running now
      if (full == "core.city") continue;         // the map exists only between streets
      // Made when the city screen's buttons open them, gone when they close.
      if (full == "core.gunMenu" || full == "core.vehicleMenu") continue;
      const eng::Console::Result r = Console().get(full);
      EXPECT_TRUE(r.ok) << full << ": " << r.error;
      EXPECT_FALSE(r.value.is_null()) << full << " is not set by the scene";
    }
  }
  EXPECT_FALSE(Console().get("core.levelRunner").value.is_null());
  // Nothing reached a missing collaborator while the scene booted and its first level began.
  EXPECT_EQ(MissingCollaborators(), 0u);
}

TEST_F(WiringTest, PendingFieldsAreRealFieldsStillUnset) {
  // A pending name that is set, or that no longer exists, is stale: take it off the list.
  const auto declared = DeclaredReferences();
  const std::set<std::string> coreFields(declared.at("Core").begin(), declared.at("Core").end());
  for (std::string_view p : PendingFields()) {
    const std::string name(p);
    if (name.rfind("core.", 0) != 0 || name.find('.', 5) != std::string::npos) continue;  // core.x only
    EXPECT_TRUE(coreFields.count(name.substr(5))) << name << " is no field of Core";
    const eng::Console::Result r = Console().get(name);
    EXPECT_TRUE(!r.ok || r.value.is_null()) << name << " is set: take it off the pending list";
  }
}

TEST_F(WiringTest, EveryReferenceFieldOfEveryComponentIsOnTheConsole) {
  const auto declared = DeclaredReferences();
  std::set<std::string> checked;
  world_.forEachComponent([&](eng::Component& c) {
    const std::string type = c.typeName();
    const auto it = declared.find(type);
    if (it == declared.end() || !checked.insert(type).second) return;
    const std::vector<std::string> registered = Registered(c);
    for (const std::string& field : it->second) {
      if (type == "Core" && Pending("core." + field)) continue;  // its type is not built yet
      if (type == "MainUI" && Pending("core.mainUI." + field)) continue;
      EXPECT_TRUE(Contains(registered, field)) << type << "." << field << " is not in its describe()";
    }
  });
  // The scan found the game's components, not nothing.
  for (const char* type : {"Core", "MainUI", "Home", "LevelComplete", "Retry", "LevelRunner", "Zombie", "Gun"})
    EXPECT_TRUE(checked.count(type)) << type;
}

TEST_F(WiringTest, TheConsoleReachesTheScreensAndTheHud) {
  for (const char* path : {"core.home.savedMoneyAmount", "core.retry.btn", "core.levelComplete.didComplete",
                           "core.endSpeech.speechTxt", "core.mainUI.levelBar.maxBar",
                           "core.mainUI.levelBar.current", "core.mainUI.bullets", "core.retryReward",
                           "core.nextPopup", "core.messageManager", "core.mainUI.grabMeter"}) {
    const eng::Console::Result r = Console().get(path);
    EXPECT_TRUE(r.ok) << path << ": " << r.error;
  }
}

TEST_F(WiringTest, NothingOfTheRunOutlivesItsGame) {
  ASSERT_TRUE(gv::core);
  ASSERT_TRUE(DataManager::onLoaded);
  ASSERT_TRUE(Runner_SceneManager::get);
  world_.clear();
  // Whatever runs next (a fresh boot, another test) finds no way back into the old world.
  EXPECT_FALSE(gv::core);
  EXPECT_FALSE(DataManager::onLoaded);
  EXPECT_FALSE(Runner_SceneManager::get);
  EXPECT_FALSE(Runner_SceneManager::lastChunk);
}

TEST_F(WiringTest, EveryTimedCallNamesAnOperationOfItsReceiver) {
  // The operations each component type of the scene and its templates registers.
  std::map<std::string, std::set<std::string>> ops;
  std::set<std::string> anyOp;
  world_.forEachComponent([&](eng::Component& c) {
    std::vector<eng::Operation> list;
    eng::Describer d = eng::Describer::operations(list);
    c.describe(d);
    for (const eng::Operation& o : list) {
      ops[c.typeName()].insert(o.name);
      anyOp.insert(o.name);
    }
  });
  // Every literal name given to invoke, invokeRepeating, cancelInvoke or isInvoking in the game.
  // A call on the component itself must name one of its own operations (one of the component
  // classes the file defines); a call on another component, one that some component has.
  const std::regex call(R"re((?:(\w+)\s*(?:->|\.)\s*)?\b(?:invoke|invokeRepeating|cancelInvoke|isInvoking)\("(\w+)")re");
  const std::regex definition(R"re(^[\w:<>,*& ]*?\b(\w+)::~?\w+\()re");
  int sites = 0;
  for (const char* folder : {"game", "content"}) {
    for (const auto& e : fs::recursive_directory_iterator(fs::path(SR_SOURCE_DIR) / folder)) {
      const fs::path& p = e.path();
      if (!e.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h")) continue;
      if (p.filename().string().find("_test") != std::string::npos) continue;
      std::ifstream in(p);
      std::vector<std::string> lines;
      std::set<std::string> own;
      for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, m, definition) && ops.count(m[1])) own.insert(m[1]);
        lines.push_back(line);
      }
      // Inline members in a header: the component classes it declares.
      for (const auto& [type, names] : ops)
        for (const std::string& line : lines)
          if (line.rfind("class " + type + " ", 0) == 0) own.insert(type);
      for (size_t n = 0; n < lines.size(); ++n) {
        for (auto it = std::sregex_iterator(lines[n].begin(), lines[n].end(), call); it != std::sregex_iterator(); ++it) {
          const std::string receiver = (*it)[1];
          const std::string name = (*it)[2];
          const std::string where = fs::relative(p, SR_SOURCE_DIR).string() + ":" + std::to_string(n + 1);
          ++sites;
          if (!receiver.empty() && receiver != "this") {
            EXPECT_TRUE(anyOp.count(name)) << where << ": no component has an operation \"" << name << "\"";
            continue;
          }
          bool found = false;
          for (const std::string& type : own) found |= ops[type].count(name) > 0;
          if (own.empty()) {
            // A component that no scene of the game holds yet: its own describe() must list it.
            fs::path header = p;
            header.replace_extension(".h");
            found = SourceRegistersOp(p, name) || SourceRegistersOp(header, name);
          }
          EXPECT_TRUE(found) << where << ": \"" << name << "\" is no operation of "
                             << (own.empty() ? std::string("a component of the scene") : *own.begin());
        }
      }
    }
  }
  EXPECT_GT(sites, 50);
}

}  // namespace
}  // namespace sr::test
