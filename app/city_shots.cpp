// Renders the city map at its moments into PNGs, for looking at the map while working on it:
//   city-shots OUT_DIR [WxH]
// Boots the main scene over a temporary data folder, ends streets into the map and draws the
// frames offscreen (a hidden window, or SDL's offscreen driver without a display).
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdio>
#include <epoxy/gl.h>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/UiInput.h"
#include "content/Game.h"
#include "game/city/City.h"
#include "game/core/Core.h"
#include "game/core/MainUI.h"
#include "game/screens/SimpleLevelBar.h"
#include "game/combat/Gun.h"
#include "game/core/DataManager.h"
#include "game/core/gv.h"
#include "platform/sdl/Font.h"
#include "platform/sdl/GlContext.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/UiPass.h"
#include "platform/sdl/UiRenderer.h"

namespace {

using namespace sr::platform;

struct Shots {
  eng::World& world;
  Renderer& renderer;
  UiRenderer& ui;
  RenderTarget& target;
  UiPass pass;
  std::string dir;
  Viewport vp;

  void Step(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) world.frame(1.0f / 60.0f);
  }
  void Shoot(const std::string& name) {
    target.bind();
    renderer.render(world, vp);
    pass.draw(world, renderer, ui, vp);
    std::vector<uint8_t> px;
    target.read(px);
    const std::string path = dir + "/" + name + ".png";
    writePng(path, vp.w, vp.h, px);
    std::printf("%s\n", path.c_str());
  }
  void Press(const char* command, eng::PointerEventType type) {
    eng::UiInput& in = world.system<eng::UiInput>();
    if (eng::PointerHandler* h = in.findMatching(command)) in.queueEvent(*h, type);
    Step(1.0 / 60);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: city-shots OUT_DIR [WxH]\n");
    return 2;
  }
  int w = 540, h = 1170;
  if (argc > 2) std::sscanf(argv[2], "%dx%d", &w, &h);
  std::filesystem::create_directories(argv[1]);
  GlContext ctx;
  GlContextOptions o;
  o.hidden = true;
  o.width = w;
  o.height = h;
  o.allowOffscreen = true;
  std::string err;
  if (!ctx.create(o, &err)) {
    spdlog::critical("no OpenGL: {}", err);
    return 1;
  }
  Font font;
  font.load(Font::findFile(), &err);
  Renderer renderer;
  UiRenderer ui;
  RenderTarget target;
  if (!renderer.init(&err) || !ui.init(&font, &err) || !target.create(w, h, 4, &err)) {
    spdlog::critical("renderer: {}", err);
    return 1;
  }
  renderer.setSkip(&UiPass::isCanvas);
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "city-shots-data";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);

  eng::World world;
  sr::LaunchOptions opts;
  opts.headless = true;
  opts.dataDir = data.string();
  opts.screenWidth = 1080;
  opts.screenHeight = 2340;
  sr::DataManager::setDataFolder(opts.dataDir);
  if (!sr::bootGame(world, opts)) return 1;
  eng::Camera::setScreenSize(1080, 2340);
  Shots s{world, renderer, ui, target, UiPass{}, argv[1], Viewport{0, 0, w, h}};
  s.Step(0.5);
  sr::Core& core = *sr::gv::core.get();
  sr::SaveData& save = sr::pd::saveData();

  // Each terrain after a street of its city; the first with the whole drive.
  const char* terrains[] = {"downtown", "harbour", "desert"};
  for (int t = 0; t < 3; ++t) {
    save.cityTerrainLoc = t;
    save.cityNameLoc = t;
    save.currentCity = t;
    save.currentStreet = t == 0 ? 1 : 2 + 3 * (t - 1);
    save.totalStreetCount = 8 * t + save.currentStreet;
    save.hiddenLevelID = 2 * save.totalStreetCount;
    save.currentVehicle = t == 1 ? 1 : 0;  // the harbour with the second vehicle
    // The street's end has put the level's HUD away.
    if (core.mainUI->bullets) core.mainUI->bullets->object()->setActive(false);
    if (core.mainUI->levelBar) core.mainUI->levelBar->object()->setActive(false);
    core.OpenCity(true);
    s.Step(0.4);
    s.Shoot(std::string("city-") + terrains[t] + "-banner");
    s.Step(3.8);
    if (t == 0) s.Shoot("city-downtown-drive-button");
    s.Press("drive", eng::PointerEventType::Down);
    if (t == 0) {
      // What a drawn frame of the drive costs here (logic, drawing and the GL finishing it).
      const auto t0 = std::chrono::steady_clock::now();
      for (int i = 0; i < 60; ++i) {
        world.frame(1.0f / 60.0f);
        target.bind();
        renderer.render(world, s.vp);
        s.pass.draw(world, renderer, ui, s.vp);
        glFinish();
      }
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / 60;
      std::printf("drive frame drawn at %dx%d: %.2f ms\n", w, h, ms);
    } else {
      s.Step(1.0);
    }
    s.Step(0.6);
    s.Shoot(std::string("city-") + terrains[t] + "-driving");
    s.Step(6.0);
    s.Shoot(std::string("city-") + terrains[t] + "-content");
    s.Press("eliteOk", eng::PointerEventType::Click);
    s.Press("tapToPlay", eng::PointerEventType::Click);
    s.Step(0.5);
  }
  // The last street of a city: the drive ends in "CITY" / "CLEAR!" and the next city.
  save.cityTerrainLoc = 0;
  save.currentCity = 1;
  save.currentStreet = 8;
  save.totalStreetCount = 16;
  if (core.mainUI->bullets) core.mainUI->bullets->object()->setActive(false);
  if (core.mainUI->levelBar) core.mainUI->levelBar->object()->setActive(false);
  core.OpenCity(true);
  s.Step(4.2);
  s.Press("drive", eng::PointerEventType::Down);
  s.Step(6.6);
  s.Shoot("city-clear-banner");
  s.Step(3.3);
  s.Shoot("city-next-city");
  world.clear();
  return 0;
}
