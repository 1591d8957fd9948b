#include "game/Game.h"

#include "content/MainScene.h"
#include "engine/render/Camera.h"
#include "game/core/Util.h"
#include "game/core/gv.h"
#include "game/level/LevelDetails.h"
#include "game/services/MaxMediation.h"
#include "platform/services/Services.h"

namespace sr {

void resetRunState() {
  gv::RestoreDefaults();
  Util::vibrationIsLocked = false;
  MaxMediation::RestoreDefaults();
  LevelDetails::cachedDetail.reset();
  LevelDetails::savedLevel = 0;
}

bool bootGame(eng::World& world, const LaunchOptions& options) {
  resetRunState();
  eng::Camera::setScreenSize(options.screenWidth, options.screenHeight);
  plat::installDesktopServices(options.dataDir);
  // A reminder that came due while the game was closed is shown now, before the start-up
  // replaces it with the next one.
  plat::services().notifications->deliverDue(Util::LocalNow());
  return BuildMainScene(world, options) != nullptr;
}

}  // namespace sr
