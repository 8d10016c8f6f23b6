// libFuzzer harness of the input-data file reader: the bytes of a .SRZ file read into the
// program's inputs over the headless framework, then the layout calculated from them, as
// opening a file does. A failed read waits for a key: the idle wait answers it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/menus.h"
#include "app/startup.h"
#include "backends/headless/headless.h"
#include "layout/layout.h"
#include "platform/driver.h"
#include "platform/window.h"
#include "ui/listing.h"

namespace {
void AnswerKeyWait() { PushKeyByte(' '); }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFramework();
  HeadlessOptions options;
  options.width = 320;
  options.height = 200;
  UseHeadlessBackend(options);
  WindowBackend.Idle = AnswerKeyWait;
  FillGraphicsDriver();
  GraphicsDriver.OpenGraphics();
  InputListingHook = ListInputData;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResetInputData();
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::rewind(file);
  std::string title;
  if (ReadInputData(file, title, "FUZZ.SRZ")) Recalculate();
  std::fclose(file);
  KeyQueue.count = 0;
  return 0;
}
