// libFuzzer harness of the headless key-script parser (--keys and --keys-file).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/keyscript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<ScriptItem> items;
  std::string error;
  ParseKeyScript(std::string_view(reinterpret_cast<const char*>(data), size), items, error);
  return 0;
}
