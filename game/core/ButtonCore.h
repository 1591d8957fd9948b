#pragma once
// A button's command name. The button has no logic of its own: its pointer events go to the
// one router, Core, with the command.
#include <string>

#include "engine/core/Component.h"

namespace sr {

class ButtonCore : public eng::ComponentT<ButtonCore> {
 public:
  static constexpr const char* kTypeName = "ButtonCore";

  std::string buttonID;   // the command; may change at run time
  bool fireOnUp = true;   // not consulted
  bool fireOnDown = false;  // not consulted

  // Pointer events; each always forwards to gv::core.
  void OnPointerDown();
  void OnPointerUp();
  void OnPointerClick();

  void describe(eng::Describer& d) override {
    d.field("buttonID", buttonID);
    d.field("fireOnUp", fireOnUp);
    d.field("fireOnDown", fireOnDown);
  }
};

}  // namespace sr
