#pragma once
// The safe-house hiring at a street's end: everybody rescued since the last visit is brought
// in, one at a time, and given a well-paid job (a rewarded action), a basic job (while there
// is room) or, with the house full and not enlarged, sent away.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/safehouse/JobsList.h"
#include "game/safehouse/SafeHouse3D.h"

namespace sr {

class SafeHouseUI : public eng::ComponentT<SafeHouseUI> {
 public:
  static constexpr const char* kTypeName = "SafeHouseUI";
  static constexpr float kButtonsHiddenY = -0.325f;
  static constexpr float kRewardRest = 0.8999999f;
  static constexpr float kRewardPeak = 0.93f;

  eng::Ref<SafeHouse3D> main3D;
  eng::Ref<eng::Image> bkgd;
  eng::Ref<eng::Object> rewardBtn;
  eng::Ref<eng::Object> btnHolder;
  eng::Ref<eng::Text> btn0Txt, btn0Txt2;
  eng::Ref<eng::Text> btn1Txt, btn1Txt2;
  eng::Ref<eng::Text> subTitleTxt;
  eng::Ref<eng::Text> nameTxt;
  JobDetail job0;
  JobDetail job1;
  // How many of this visit's arrivals have been seen to so far; the current person is always
  // the first of the saved queue, which loses each person as they leave the room.
  int32_t sendPeople = 0;
  // The queue's length when the screen opened.
  int32_t queueLength = 0;
  bool allowSelect = false;

  void Open();
  void PrepareScene();
  void CheckNextPerson();
  void SetJobDetails();
  void ShowButtons();
  void HideButtons();
  void ShowCoins();
  void FinishScreen();
  void Close();
  void GiveReward();
  void GiveBasic();
  void ContinueGive(bool _gived);
  void AddPerson(int _job);
  void SetName(const std::string& _name);
  void Pulse();
  void KillPulse();

  void describe(eng::Describer& d) override;

 private:
  // The person in the room walks out and the next one is fetched 1.5 s later.
  void NextPerson(bool happy);
  // Takes the current person off the saved queue.
  static void DropFirstQueued();
  void SetSubTitle();
};

}  // namespace sr
