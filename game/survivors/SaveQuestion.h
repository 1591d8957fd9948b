#pragma once
// The rescued survivor's question after a won level: a kind and a harsh answer move the two
// morale bars of the save record, change the survivor's face and reply, and the harsh answer to
// the first question pays. Runs between the level-complete screen and the home screen.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace sr {

class SaveQuestion : public eng::ComponentT<SaveQuestion> {
 public:
  static constexpr const char* kTypeName = "SaveQuestion";
  static constexpr float kMoralStep = 0.05f;
  static constexpr int kIcons = 20;

  eng::Ref<eng::Object> answer0;
  eng::Ref<eng::Object> answer1;
  eng::Ref<eng::Object> bottomContent;
  eng::Ref<eng::Object> speechBubble;
  eng::Ref<eng::Object> topBar;
  eng::Ref<eng::Text> questionTxt;
  eng::Ref<eng::Text> answer0Txt;
  eng::Ref<eng::Text> answer1Txt;
  eng::Ref<eng::Image> goodFill;
  eng::Ref<eng::Image> badFill;
  std::vector<std::string> sadResponses;
  std::vector<std::string> happyResponses;
  bool hasSelected = false;
  int32_t getGold = 0;

  void Open();
  void SelectAnswer0();
  void SelectAnswer1();
  void UpdateMoralBar(float _spd = 1);
  void UpdateMoralBarSpd() { UpdateMoralBar(1); }
  void CloseA();
  void Close();

  void describe(eng::Describer& d) override;

 private:
  // Common first steps of an answer; false when one was already given.
  bool TakeAnswer(const eng::Ref<eng::Object>& other);
  void PopBubble(float duration, float delay);
  bool SurvivorIsDog() const;
  void SetFace(int face);
  void ShowGun(bool on);
};

}  // namespace sr
