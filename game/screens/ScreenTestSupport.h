#pragma once
// Test fixture for the survivors and the between-level screens: a world stepped in 60 Hz
// frames, a fresh save record and gv over in-memory services and a temporary data folder, and
// on request a small Core with the real collaborators the screens reach.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "game/armoury/Vehicle.h"
#include "game/combat/Gun.h"
#include "game/combat/HitFeedback.h"
#include "game/combat/TouchDragger.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/MainUI.h"
#include "game/core/Wiring.h"
#include "game/core/gv.h"
#include "game/level/LevelRunner.h"
#include "game/level/Runner_SceneManager.h"
#include "game/screens/Home.h"
#include "game/screens/SimpleLevelBar.h"
#include "game/services/Ads.h"
#include "game/survivors/HeadDynamic.h"
#include "game/survivors/RunningMan.h"
#include "game/survivors/Speech.h"
#include "platform/services/Services.h"

namespace sr::testing {

// prefix + number (in two steps: gcc 12 warns wrongly on literal + to_string at -O3).
inline std::string Nm(const char* prefix, int i) {
  std::string s(prefix);
  s.append(std::to_string(i));
  return s;
}

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = pd::saveData();
    savedFolder_ = DataManager::dataFolder();
    pd::saveData() = SaveData{};
    gv::RestoreDefaults();
    gv::GAOK = true;
    plat::installDesktopServices("");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           (std::string("sr_screen_") + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    std::filesystem::create_directories(dir_);
    DataManager::setDataFolder(dir_.string());
    ResetMissingCollaborators();
  }
  void TearDown() override {
    world.clear();
    gv::RestoreDefaults();
    pd::saveData() = saved_;
    DataManager::setDataFolder(savedFolder_);
    std::filesystem::remove_all(dir_);
    ResetMissingCollaborators();
  }

  // A Core that never starts (its object stays inactive), published as gv::core, holding the
  // HUD parts, the street scenery, the ads and the running level the screens reach. The level
  // and the scenery sit on inactive objects too, so they act only when a screen calls them.
  Core& Collaborators() {
    eng::Object* coreObj = world.create("Core");
    coreObj->setActive(false);
    core = coreObj->add<Core>();
    gv::core = core;
    core->adsRef = world.create("Ads", coreObj)->add<Ads>();
    eng::Object* hud = world.create("HUD");
    MainUI* ui = hud->add<MainUI>();
    core->mainUI = ui;
    ui->money = world.create("money", hud)->add<MoneyUI>();
    ui->reloader = world.create("reloader", hud)->add<Reloader>();
    ui->levelBar = world.create("levelBar", hud)->add<SimpleLevelBar>();
    core->touchDragger = world.create("touch")->add<TouchDragger>();
    core->bombButton = world.create("bomb");
    core->cameraMover = world.create("rig");
    core->damageFader = world.create("fader", hud)->add<DamageFader>();
    eng::Object* speech = world.create("endSpeech", hud);
    speech->setActive(false);
    core->endSpeech = speech->add<EndSpeech>();
    eng::Object* scenery = world.create("Scenery");
    scenery->setActive(false);
    core->sceneManager = scenery->add<Runner_SceneManager>();
    eng::Object* levelObj = world.create("Level");
    levelObj->setActive(false);
    level = levelObj->add<LevelRunner>();
    core->levelRunner = level;
    level->mainChar0 = world.create("mainChar0", levelObj);
    level->standingMan = world.create("standingMan", levelObj);
    level->target = world.create("target", levelObj);
    level->gun = world.create("gun", levelObj)->add<Gun>();
    level->tractor = world.create("tractor", levelObj)->add<Vehicle>();
    return *core;
  }
  // The analytics design events sent so far, by name.
  std::vector<std::string> Designs() const {
    std::vector<std::string> out;
    for (const auto& e : plat::services().eventLog->find("design")) out.push_back(e.name);
    return out;
  }
  size_t Progressions(const std::string& name) const {
    return plat::services().eventLog->find("progression", name).size();
  }
  // Frames of 1/60 s until at least `seconds` of real time have passed.
  void Run(double seconds) {
    const int frames = static_cast<int>(std::ceil(seconds * 60.0 - 1e-6));
    for (int i = 0; i < frames; ++i) world.frame(1.0f / 60.0f);
  }
  eng::Text* Label(const std::string& name, eng::Object* parent) {
    return world.create(name, parent)->add<eng::Text>();
  }
  eng::Image* Picture(const std::string& name, eng::Object* parent) {
    return world.create(name, parent)->add<eng::Image>();
  }

  // A person with a head (faces, hair styles 0..4, style 0 and 4 with `variants` children),
  // a dress, shirt, trousers and hat, and a palette of `colors` materials.
  RunningMan* Person(const std::string& name, int colors = 4, int variants = 3, bool dog = false) {
    eng::Object* root = world.create(name);
    auto* rm = root->add<RunningMan>();
    rm->isDog = dog;
    rm->randomizeClothes = true;
    for (int i = 0; i < colors; ++i) rm->randomClothesColors.push_back(eng::makeMaterial(Nm("c", i)));
    if (!dog) {
      eng::Object* h = world.create("head", root);
      auto* hd = h->add<HeadDynamic>();
      hd->head = world.create("faces", h);
      for (int i = 0; i < 8; ++i) world.create(Nm("face", i), hd->head.get());
      hd->hair = world.create("hairs", h);
      for (int s = 0; s < 5; ++s) {
        eng::Object* style = world.create(Nm("style", s), hd->hair.get());
        if (s == 0 || s == 4)
          for (int v = 0; v < variants; ++v) world.create(Nm("v", v), style);
      }
      hd->googly = world.create("googly", h);
      rm->head = hd;
    }
    auto part = [&](const char* n, int slots) {
      eng::Object* o = world.create(n, root);
      std::vector<eng::MaterialPtr> m;
      for (int i = 0; i < slots; ++i) m.push_back(eng::makeMaterial("skin"));
      o->add<eng::MeshRenderer>(nullptr, m);
      return o;
    };
    rm->dress = part("dress", 2);
    rm->shirt = part("shirt", 2);
    rm->pants = part("pants", 1);
    rm->hat = part("hat", 1);
    return rm;
  }
  // Index of the palette material a part wears in slot, or -1.
  static int Worn(const RunningMan& rm, const eng::Ref<eng::Object>& part, int slot) {
    const auto& mats = part->get<eng::MeshRenderer>()->sharedMaterials();
    if (slot >= static_cast<int>(mats.size())) return -1;
    for (size_t i = 0; i < rm.randomClothesColors.size(); ++i)
      if (mats[static_cast<size_t>(slot)] == rm.randomClothesColors[i]) return static_cast<int>(i);
    return -1;
  }
  static int ShownChild(const eng::Object& o) {
    int shown = -1;
    for (int i = 0; i < o.childCount(); ++i)
      if (o.child(i)->activeSelf()) {
        if (shown != -1) return -2;  // more than one
        shown = i;
      }
    return shown;
  }

  eng::World world;
  Core* core = nullptr;
  LevelRunner* level = nullptr;

 private:
  SaveData saved_;
  std::string savedFolder_;
  std::filesystem::path dir_;
};

}  // namespace sr::testing
