#pragma once
// The home screen between two levels: settles what comes next (rating, survey, boss, street-end
// event) or offers two survivor candidates, the left free, the right for a rewarded action.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/survivors/HeadDynamic.h"

namespace sr {

class BannerDisplay;

class ChoiceButton : public eng::ComponentT<ChoiceButton> {
 public:
  static constexpr const char* kTypeName = "ChoiceButton";
  std::vector<eng::Ref<eng::Object>> icons;
  eng::Ref<eng::Object> iconHolder;
  eng::Ref<eng::Text> nameTxt;
  eng::Ref<HeadDynamic> head;
  std::string choicePath;
  int32_t savedMoneyAmount = 0;

  // The reward of a survivor kind, or -1 for a template that is not one.
  static int32_t RewardFor(std::string_view templateName);

  int32_t SetChoice(const std::string& _id);
  void MakeIcons();

  void describe(eng::Describer& d) override {
    d.field("icons", icons);
    d.field("iconHolder", iconHolder);
    d.field("nameTxt", nameTxt);
    d.field("head", head);
    d.field("choicePath", choicePath);
    d.field("savedMoneyAmount", savedMoneyAmount);
    d.op("MakeIcons", &ChoiceButton::MakeIcons);
  }
};

class Home : public eng::ComponentT<Home> {
 public:
  static constexpr const char* kTypeName = "Home";
  static constexpr float kPromptScale = 0.01500001f;

  eng::Ref<ChoiceButton> choice0Btn;
  eng::Ref<ChoiceButton> choice1Btn;
  eng::Ref<eng::Object> speechBubLeft;
  eng::Ref<eng::Object> speechBubRight;
  eng::Ref<eng::Text> speechTxtLeft;
  eng::Ref<eng::Text> speechTxtRight;
  eng::Ref<eng::Object> bottomContent;
  eng::Ref<eng::Text> pickTxt;
  eng::Ref<eng::Text> rewardTxt0;
  eng::Ref<eng::Text> rewardTxt1;
  eng::Ref<BannerDisplay> gunBanner;
  std::vector<std::string> choices{"RunningMan", "RunningWoman"};
  std::vector<std::string> choicesReward{"RunningGirl", "RunningWomanBaby", "RunningKid", "RunningDog",
                                         "RunningKidDog"};
  std::vector<std::string> jokes;
  int32_t jokeCount = 0;
  int32_t savedMoneyAmount = 0;

  void Open();
  bool CheckEndLevel();
  // A street-end event whose screens are not in the game yet goes straight on to the city map.
  bool SkipMissingStreetEnd();
  void SetupChoices();
  void ContinueChoice();
  void BeginChoices();
  void ProgressAfterRate();
  void SelectLeft();
  void SelectRight();
  void GiveReward();
  void DelayedStart();
  void FireSpeechBub(int _dir, const std::string& _str);
  void BeginBoss();
  void ContinueBoss();
  void ContinueBoss2();
  void BeginGuns();
  void Close();
  void Pulse();
  void Pulse0();
  void Pulse1();
  void KillPulse();
  void SetGunBtn() {}

  void describe(eng::Describer& d) override;

 private:
  void CheckEndLevelOp() { CheckEndLevel(); }
  // Whether the street-end event whose level step is `step` can take over from here.
  bool CanHandOver(std::string_view step);
  const std::string& NextJoke();
};

}  // namespace sr
