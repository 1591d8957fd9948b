// The save file: encode and decode of the rich fixture, and a full safe save with fsync.
// Compare with the .NET serializer: ../shared/nrbf-oracle/oracle bench 2000 game/core/testdata/rich.gd.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/core/DataManager.h"
#include "game/core/SaveCodec.h"
#include "nrbf/Reader.h"

namespace {

const std::vector<uint8_t>& rich() {
  static const std::vector<uint8_t> bytes = [] {
    std::ifstream f(std::string(SR_SOURCE_DIR) + "/game/core/testdata/rich.gd", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
  }();
  return bytes;
}

void BM_DecodeRich(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(sr::decodeSave(rich()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * rich().size()));
}
BENCHMARK(BM_DecodeRich);

// The general reader alone: bytes to object graph.
void BM_ReadGraphRich(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(nrbf::read(rich(), sr::saveReadOptions()));
}
BENCHMARK(BM_ReadGraphRich);

// Into a new buffer each time, as .NET's Serialize into a new MemoryStream.
void BM_EncodeRich(benchmark::State& state) {
  const sr::SaveData d = sr::decodeSave(rich());
  for (auto _ : state) benchmark::DoNotOptimize(sr::encodeSave(d));
}
BENCHMARK(BM_EncodeRich);

// What a save does: the buffer is reused.
void BM_EncodeRichReusedBuffer(benchmark::State& state) {
  const sr::SaveData d = sr::decodeSave(rich());
  std::vector<uint8_t> out;
  for (auto _ : state) {
    sr::encodeSave(d, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_EncodeRichReusedBuffer);

// pd.save(): encode, write the temporary file, fsync, rename, fsync the folder.
void BM_SafeSave(benchmark::State& state) {
  std::string dir = (std::filesystem::temp_directory_path() / "sr-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  sr::DataManager::setDataFolder(dir);
  sr::pd::saveData(sr::decodeSave(rich()));
  for (auto _ : state)
    if (!sr::pd::save()) state.SkipWithError("save failed");
  sr::DataManager::setDataFolder("");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SafeSave)->Unit(benchmark::kMicrosecond);

}  // namespace
