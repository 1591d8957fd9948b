#include "game/Game.h"

#include "engine/render/Camera.h"

namespace sr {

bool bootGame(eng::World& world, const LaunchOptions& options) {
  eng::Camera::setScreenSize(options.screenWidth, options.screenHeight);
  eng::Object* cam = world.create("Main Camera");
  cam->tag = "MainCamera";
  cam->add<eng::Camera>();
  return true;
}

}  // namespace sr
