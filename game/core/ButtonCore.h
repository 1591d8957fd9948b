#pragma once
// A button's command name. The button has no logic of its own: its pointer events go to the
// one router, Core, with the command.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Pointer.h"

namespace sr {

class ButtonCore : public eng::ComponentT<ButtonCore, eng::PointerHandler> {
 public:
  static constexpr const char* kTypeName = "ButtonCore";

  std::string buttonID;   // the command; may change at run time
  bool fireOnUp = true;   // not consulted
  bool fireOnDown = false;  // not consulted

  // Each always forwards to gv::core, whatever the command.
  void OnPointerDown();
  void OnPointerUp();
  void OnPointerClick();

  void onPointerDown(const eng::PointerEvent&) override { OnPointerDown(); }
  void onPointerUp(const eng::PointerEvent&) override { OnPointerUp(); }
  void onPointerClick(const eng::PointerEvent&) override { OnPointerClick(); }
  // Tools find "the topmost button carrying X" by its command.
  bool matches(std::string_view key) const override { return key == buttonID; }

  void describe(eng::Describer& d) override {
    d.field("buttonID", buttonID);
    d.field("fireOnUp", fireOnUp);
    d.field("fireOnDown", fireOnDown);
  }
};

}  // namespace sr
