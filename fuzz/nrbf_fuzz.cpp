// libFuzzer target: any bytes as a save file.
#include <cstdio>
#include <cstdlib>

#include "game/core/SaveFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string problem = sr::checkSaveFileInput({data, size});
  if (!problem.empty()) {
    std::fprintf(stderr, "property broken: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
