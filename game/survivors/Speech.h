#pragma once
// Talking devices: the player's call to the survivor at the rescue, the floating praise over
// the street, and a general bubble with an icon row.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace sr {

class EndSpeech : public eng::ComponentT<EndSpeech> {
 public:
  static constexpr const char* kTypeName = "EndSpeech";
  eng::Ref<eng::Object> speechBub;
  eng::Ref<eng::Text> speechTxt;

  // The rescue line for a survivor template; empty for anything else.
  static std::string_view LineFor(std::string_view templateName);

  void Open();
  void Close();
  void FinishClose();
  void Pulse();
  void KillPulse();

  void describe(eng::Describer& d) override {
    d.field("speechBub", speechBub);
    d.field("speechTxt", speechTxt);
    d.op("Open", &EndSpeech::Open);
    d.op("Close", &EndSpeech::Close);
    d.op("FinishClose", &EndSpeech::FinishClose);
    d.op("Pulse", &EndSpeech::Pulse);
    d.op("KillPulse", &EndSpeech::KillPulse);
  }
};

class MessageSpawn : public eng::ComponentT<MessageSpawn> {
 public:
  static constexpr const char* kTypeName = "MessageSpawn";
  eng::Ref<eng::Text> _txt;
  std::vector<eng::vec4> _colors;

  void Fire();
  void SetStr(const std::string& _str) {
    if (_txt) _txt->text = _str;
  }
  void FinishKill();

  void describe(eng::Describer& d) override {
    d.field("_txt", _txt);
    d.field("_colors", _colors);
    d.op("Fire", &MessageSpawn::Fire);
    d.op("FinishKill", &MessageSpawn::FinishKill);
  }
};

class MessageManager : public eng::ComponentT<MessageManager> {
 public:
  static constexpr const char* kTypeName = "MessageManager";
  int32_t messageSpacer = 0;
  std::vector<std::string> encourageStrings;
  eng::Ref<eng::Object> container;
  eng::Ref<MessageSpawn> textRef;

  // Every third request is shown; the others are swallowed. Returns the copy shown, if any.
  MessageSpawn* SendMsg(const std::string& _str, bool _isRandom = true, bool _isForce = false);

  void describe(eng::Describer& d) override {
    d.field("messageSpacer", messageSpacer);
    d.field("encourageStrings", encourageStrings);
    d.field("container", container);
    d.field("textRef", textRef);
  }
};

class Speech : public eng::ComponentT<Speech> {
 public:
  static constexpr const char* kTypeName = "Speech";
  eng::Ref<eng::Object> container;
  eng::Ref<eng::Text> bubTxt;
  std::vector<eng::Ref<eng::Object>> speechIcons;

  void ShowBubble(const std::string& _str, int _icon = 0);
  void CloseBubble(float _spd = 0.2f);

  void describe(eng::Describer& d) override {
    d.field("container", container);
    d.field("bubTxt", bubTxt);
    d.field("speechIcons", speechIcons);
  }
};

}  // namespace sr
