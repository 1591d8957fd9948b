// street-rescue-shots: a developer's tool that plays a fresh game in a window with the bot and
// saves pictures of the service screens on the way (the first level's hint, the survivor's
// question before and after an answer, settings, rating, survey, the no-reward notice, the
// debug menu and the reminder question). Usage: street-rescue-shots OUT_DIR
#include <SDL.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/automation/Console.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/FrameCapture.h"
#include "content/Game.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/gv.h"
#include "game/level/AutoPlayer.h"
#include "game/screens/Home.h"
#include "game/screens/NoRewardAvailablePopup.h"
#include "game/screens/SurveyPopup.h"
#include "game/services/DebugMenu.h"
#include "game/services/NotifyQuestion.h"
#include "game/services/RatePopupChecker.h"
#include "game/services/SettingsPopup.h"
#include "game/services/TutorialManager.h"
#include "game/survivors/SaveQuestion.h"
#include "platform/sdl/GameServices.h"
#include "platform/sdl/Window.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 2) {
    spdlog::error("usage: street-rescue-shots OUT_DIR");
    return 2;
  }
  const fs::path out = fs::absolute(argv[1]);
  fs::create_directories(out);
  const fs::path data = out / "data";
  fs::remove_all(data);
  fs::create_directories(data);
  sr::DataManager::setDataFolder(data.string());
  eng::random().reseed(5);

  eng::World world;
  sr::LaunchOptions lo;
  lo.seed = 5;
  lo.dataDir = data.string();
  if (!sr::bootGame(world, lo)) return 1;
  sr::AutoplayOptions ao;
  ao.levels = 1000;
  sr::AutoPlayer bot(world, world.system<eng::Console>(), ao);

  // Each step waits for its moment, sets the scene up and names the picture.
  struct Step {
    std::function<bool()> ready;
    std::function<void()> show;
    std::string file;
  };
  auto shown = [](const eng::Component* c) { return c && c->object()->activeInHierarchy(); };
  sr::Core* core = nullptr;
  auto popup = [&](eng::Component* c, bool on) { c->object()->setActive(on); };
  bool botOn = false;
  eng::Console& console = world.system<eng::Console>();
  std::vector<Step> steps = {
      // The hint before the first shot; the bot starts playing after this picture.
      {[&] { return world.frameCount() > 12; }, [] {}, "tutorial.png"},
      {[&] { return true; }, [&] { botOn = true; }, ""},
      {[&] {
         return shown(core->saveQuestion.get()) && core->saveQuestion->bottomContent->localPosition().y > -1e-3f &&
                core->saveQuestion->speechBubble->localScale().x > 0.99f;
       },
       [&] { botOn = false; }, "question.png"},
      {[&] { return true; },
       [&] { console.handle({{"cmd", "button"}, {"event", "click"}, {"command", "saveQuestion1"}}); }, ""},
      {[&] { return true; }, [] {}, "question-answered.png"},
      {[&] { return shown(core->home.get()); }, [&] { core->settingsPopup->Open(); },
       "settings.png"},
      {[&] { return true; },
       [&] {
         core->settingsPopup->Close();
         popup(core->ratePopup.get(), true);
       },
       "rate.png"},
      {[&] { return true; },
       [&] {
         popup(core->ratePopup.get(), false);
         core->survey->Open();
       },
       "survey.png"},
      {[&] { return true; },
       [&] {
         popup(core->survey.get(), false);
         core->noRewards->Open();
       },
       "norewards.png"},
      {[&] { return true; },
       [&] {
         core->noRewards->Close();
         core->debugMenu->debugCount = sr::DebugMenu::kPressesToOpen - 1;
         core->debugMenu->Open();
       },
       "debug.png"},
      {[&] { return true; },
       [&] {
         core->debugMenu->Close();
         core->notifier->Open();
       },
       "notify.png"},
  };
  size_t next = 0;
  int wait = 0;
  std::string pendingFile;

  sr::platform::WindowOptions wo;
  wo.audio = false;
  wo.fixedStep = true;
  wo.targetFps = 0;
  wo.width = 540;
  wo.height = 1170;
  wo.onStart = [](sr::platform::Frontend& f) { sr::platform::attachWindowServices(f); };
  wo.onFrame = [&](eng::World& w, float) {
    core = sr::gv::core.get();
    if (botOn) bot.Observe();
    struct Think {
      bool& on;
      sr::AutoPlayer& bot;
      ~Think() {
        if (on) bot.Think();
      }
    } think{botOn, bot};
    if (next >= steps.size() && pendingFile.empty()) {
      if (++wait > 20) {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
      }
      return;
    }
    if (wait > 0) {
      --wait;
      return;
    }
    if (!pendingFile.empty()) {
      // The picture of the step just shown, once its screen has settled.
      const std::string path = (out / pendingFile).string();
      w.findSystem<eng::FrameCapture>()->request(path, [](const std::string& p, bool ok) {
        ok ? spdlog::info("wrote {}", p) : spdlog::error("could not write {}", p);
      });
      pendingFile.clear();
      wait = 10;
      return;
    }
    if (next >= steps.size()) return;
    Step& s = steps[next];
    if (!s.ready()) return;
    s.show();
    pendingFile = s.file;
    // The first pictures catch a moment; the popups open in the choice's slow motion.
    wait = next < 5 ? 0 : 120;
    if (s.file.empty()) wait = 40;
    ++next;
  };
  wo.maxFrames = 60 * 120;
  return sr::platform::runWindowed(world, wo);
}
