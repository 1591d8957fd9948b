#include "content/Game.h"

#include "content/MainScene.h"
#include "engine/automation/Console.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiInput.h"
#include "game/core/Core.h"
#include "game/core/DateTimeField.h"
#include "game/core/DataManager.h"
#include "game/core/Util.h"
#include "game/core/gv.h"
#include "game/core/Wiring.h"
#include "game/level/LevelDetails.h"
#include "game/level/Runner_SceneManager.h"
#include "game/services/MaxMediation.h"
#include "platform/services/Services.h"

namespace sr {

void resetRunState() {
  gv::RestoreDefaults();
  Util::vibrationIsLocked = false;
  MaxMediation::RestoreDefaults();
  LevelDetails::cachedDetail.reset();
  LevelDetails::savedLevel = 0;
  DataManager::onLoaded = nullptr;
  Runner_SceneManager::RestoreDefaults();
  ResetMissingCollaborators();
}

bool bootGame(eng::World& world, const LaunchOptions& options) {
  resetRunState();
  eng::Camera::setScreenSize(options.screenWidth, options.screenHeight);
  if (!options.dataDir.empty()) DataManager::setDataFolder(options.dataDir);
  plat::installDesktopServices(options.dataDir);
  // A reminder that came due while the game was closed is shown now, before the start-up
  // replaces it with the next one.
  plat::services().notifications->deliverDue(Util::LocalNow());
  Core* core = BuildMainScene(world, options);
  if (!core) return false;

  // What scripts and end-to-end tests observe: the run-time values, the save record and Core,
  // whose references lead to every screen and manager.
  eng::Console& console = world.system<eng::Console>();
  console.addFields("gv", [](const eng::Console::FieldEmit& emit) {
    gv::visit([&](const char* name, auto& field) { emit(name, eng::fieldRef(field)); });
  });
  console.addRecord<SaveData>("pd.saveData", [] { return &pd::saveData(); });
  console.addComponent("core", core);
  // The tuning of the current level, cached until the home screen opens.
  console.addFields("levelDetails", [](const eng::Console::FieldEmit& emit) {
    emit("savedLevel", eng::fieldRef(LevelDetails::savedLevel));
    if (LevelDetail* d = LevelDetails::cachedDetail.get()) {
      static int32_t kind;  // the row of _zomb, read fresh at each access
      kind = d->KindIndex();
      emit("kind", eng::fieldRef(kind));
      emit("sendMore", eng::fieldRef(d->sendMore));
      emit("sendMoreCount", eng::fieldRef(d->sendMoreCount));
      emit("extra", eng::fieldRef(d->extra));
      emit("sendCount", eng::fieldRef(d->sendCount));
      emit("sendBomber", eng::fieldRef(d->sendBomber));
      emit("eliteCount", eng::fieldRef(d->eliteCount));
    }
  });

  // Console buttons and touches go in where a finger's would.
  eng::UiInput& ui = world.system<eng::UiInput>();
  console.setButtonFinder([&ui](std::string_view command, eng::ButtonEvent e) {
    eng::PointerHandler* h = ui.findMatching(command);
    if (!h) return false;
    ui.queueEvent(*h, e == eng::ButtonEvent::Down ? eng::PointerEventType::Down
                      : e == eng::ButtonEvent::Up ? eng::PointerEventType::Up
                                                  : eng::PointerEventType::Click);
    return true;
  });
  console.setPointerSink([&ui](eng::PointerPhase phase, eng::vec2 pixel) {
    switch (phase) {
      case eng::PointerPhase::Down: ui.pointerDown(0, pixel); break;
      case eng::PointerPhase::Drag: ui.pointerMove(0, pixel); break;
      case eng::PointerPhase::Up: ui.pointerUp(0, pixel); break;
    }
  });
  return true;
}

}  // namespace sr
