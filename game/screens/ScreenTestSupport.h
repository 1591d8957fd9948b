#pragma once
// Test fixture for the survivors and the between-level screens: a world stepped in 60 Hz
// frames, a fresh save record and gv, and an empty link table the test fills with fakes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "game/core/DataManager.h"
#include "game/core/gv.h"
#include "game/screens/Links.h"
#include "game/survivors/HeadDynamic.h"
#include "game/survivors/RunningMan.h"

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
    pd::saveData() = SaveData{};
    gv::RestoreDefaults();
    resetLinks();
  }
  void TearDown() override {
    world.clear();
    resetLinks();
    gv::RestoreDefaults();
    pd::saveData() = saved_;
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

 private:
  SaveData saved_;
};

}  // namespace sr::testing
