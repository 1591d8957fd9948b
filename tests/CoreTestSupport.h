#pragma once
// A main scene in a fresh world, over in-memory service layers, with the log captured.
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "content/MainScene.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "content/Game.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/SaveCodec.h"
#include "game/core/Util.h"
#include "game/core/gv.h"
#include "platform/services/Services.h"

namespace sr::test {

// Captures the messages of the default logger while alive.
class LogCapture {
 public:
  // The other sinks print warnings and errors only meanwhile, so test output stays readable.
  LogCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(4096)) {
    sink_->set_pattern("%v");
    for (auto& s : spdlog::default_logger()->sinks()) {
      levels_.push_back(s->level());
      s->set_level(spdlog::level::warn);
    }
    spdlog::default_logger()->sinks().push_back(sink_);
  }
  ~LogCapture() {
    auto& sinks = spdlog::default_logger()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    for (size_t i = 0; i < sinks.size() && i < levels_.size(); ++i) sinks[i]->set_level(levels_[i]);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const {
    std::vector<std::string> out = sink_->last_formatted();
    for (auto& l : out)
      while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
    return out;
  }
  size_t count(const std::string& line) const {
    const auto all = lines();
    return static_cast<size_t>(std::count(all.begin(), all.end(), line));
  }

 private:
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
  std::vector<spdlog::level::level_enum> levels_;
};

// A temporary data folder, removed afterwards.
class TempDataDir {
 public:
  TempDataDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            ("sr_game_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" +
             info->name());
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDataDir() { std::filesystem::remove_all(path_); }
  std::string str() const { return path_.string(); }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// The main scene built but not started (no frame has run yet), over a temporary data folder
// with no save file in it.
class SceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    resetRunState();
    // The sequence a fresh process starts with, so a test plays the same alone or after others.
    eng::random() = eng::Random();
    pd::saveData() = SaveData{};
    DataManager::setDataFolder(dir_.str());
    plat::installDesktopServices("");
    auto haptics = std::make_unique<plat::RecordingHaptics>();
    haptics_ = haptics.get();
    plat::services().haptics = std::move(haptics);
    audio_ = static_cast<plat::RecordingAudio*>(plat::services().audio.get());
    core_ = BuildMainScene(world_, LaunchOptions{});
  }
  void TearDown() override {
    world_.clear();
    Util::ResetClock();
    resetRunState();
    pd::saveData() = SaveData{};
  }

  // Runs the first frame: Core's start sequence, which loads the save file.
  void Boot() { world_.frame(1 / 60.0f); }
  // Puts a save file in the data folder for the next boot to find.
  void WriteSave(const SaveData& d) {
    pd::saveData(d);
    ASSERT_TRUE(pd::save());
  }
  // The record as it is in the file now.
  SaveData ReadSave() const {
    std::ifstream in(DataManager::saveFilePath(), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodeSave(bytes);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_.frame(1 / 60.0f);
  }
  // Advances game time by whole frames covering `seconds`.
  void Seconds(double seconds) {
    const double end = world_.time() + seconds - 1e-9;
    while (world_.time() < end) world_.frame(1 / 60.0f);
  }
  std::vector<plat::Event> Events(const std::string& kind, const std::string& name = {}) const {
    return plat::services().eventLog->find(kind, name);
  }

  TempDataDir dir_;
  eng::World world_;
  Core* core_ = nullptr;
  plat::RecordingHaptics* haptics_ = nullptr;
  plat::RecordingAudio* audio_ = nullptr;
  LogCapture log_;
};

}  // namespace sr::test
