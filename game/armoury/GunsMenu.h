#pragma once
// The guns menu of the city screen: one button per gun, owned guns pressable, the others black
// silhouettes; a large model of the selected gun with its name and stats. Pressing the selected
// gun again starts the next street. Guns are never bought here.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Tracked.h"
#include "engine/render/Material.h"
#include "engine/ui/Graphic.h"
#include "game/armoury/GunContainer.h"
#include "game/combat/Gun.h"

namespace sr {

class Core;

class GunMenuBtn : public eng::ComponentT<GunMenuBtn> {
 public:
  static constexpr const char* kTypeName = "GunMenuBtn";

  eng::Ref<GunContainer> gunContainer;
  eng::Ref<eng::Object> highlight;
  int myID = 0;
  // The pressable area, command "gunMenuBtn"; shown only for an owned gun.
  eng::Ref<eng::Object> btnHit;

  void SetDetails();
  void SetSelected(bool _on);

  void describe(eng::Describer& d) override {
    d.field("gunContainer", gunContainer);
    d.field("highlight", highlight);
    d.field("myID", myID);
    d.field("btnHit", btnHit);
    d.op("SetDetails", &GunMenuBtn::SetDetails);
  }
};

class GunsMenu : public eng::ComponentT<GunsMenu> {
 public:
  static constexpr const char* kTypeName = "GunsMenu";

  std::vector<eng::Ref<GunMenuBtn>> gunsDisplay;
  eng::Ref<eng::Object> gunMenuButtons;
  eng::Ref<GunContainer> activeGun;
  eng::Ref<eng::Text> gunNameTxt, gunPowerTxt, gunSpeedTxt, gunAmmoTxt;
  // Silhouettes of guns not owned (GunBase::ToggleBlack reads it through Core.gunMenu).
  eng::MaterialPtr blackMat;

  void Open();
  void MakeBtns();
  void SelectGun(int _id, bool firstSet = false);
  void Close();
  // Texts of the stat labels; each also colours its label.
  std::string GetPowerString(int _id);
  std::string GetSpeedString(float _id);

  void describe(eng::Describer& d) override;
};

// A price tag with the thirteen models; kept for scenes, no screen uses it.
class GunBtn : public eng::ComponentT<GunBtn> {
 public:
  static constexpr const char* kTypeName = "GunBtn";

  std::vector<eng::Ref<GunBase>> gunModels;
  eng::Ref<eng::Object> gunContainer;
  eng::Ref<eng::Text> priceTxt;
  int cost = 0;

  void SetDetails(int _id);
  void MakeGuns();

  void describe(eng::Describer& d) override {
    d.field("gunModels", gunModels);
    d.field("gunContainer", gunContainer);
    d.field("priceTxt", priceTxt);
    d.field("cost", cost);
    d.op("MakeGuns", &GunBtn::MakeGuns);
  }
};

// Marks a gun model; no behaviour.
class GunModel : public eng::ComponentT<GunModel> {
 public:
  static constexpr const char* kTypeName = "GunModel";
};

// What the router does for "cityBtn0": a fresh menu under the main UI, held by Core.gunMenu,
// opened. Null (and an error) when the template is missing.
GunsMenu* OpenGunMenu(Core& core);

}  // namespace sr
