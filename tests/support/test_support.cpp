// Shared test fixture implementation.
#include "support/test_support.h"

#include <filesystem>
#include <stdexcept>

#include "app/startup.h"
#include "platform/driver.h"
#include "platform/framebuffer.h"
#include "platform/window.h"
#include "draw/projection.h"

namespace {
struct HeadlessRunEnded : std::runtime_error {
  HeadlessRunEnded() : std::runtime_error("headless run ended") {}
};
// Throwing rather than returning keeps the caller of the exit hook from carrying on; the exception
// unwinds into the test, which gtest reports as failed.
void ThrowOnExit(int) { throw HeadlessRunEnded(); }
}  // namespace

void StartHeadlessFramework(int width, int height, const std::string& script) {
  InitFramework();
  HeadlessOptions options;
  options.width = width;
  options.height = height;
  std::string error;
  if (!ParseKeyScript(script, options.script, error)) throw std::runtime_error(error);
  UseHeadlessBackend(options);
  HeadlessExit = ThrowOnExit;
  FillGraphicsDriver();
  GraphicsDriver.OpenGraphics();
}

std::vector<uint32_t> GraphicsAreaPixels() {
  std::vector<uint32_t> out;
  // Pixel (x, y) lands at index y * ClientWidth + x, so two snapshots compare point by point only
  // while the window size stays the same.
  for (int y = 0; y < GraphicsArea.AreaHeight - 2; ++y)
    for (int x = 0; x < GraphicsArea.ClientWidth; ++x) out.push_back(ShadowAt(x, y));
  return out;
}

std::string TestOutputDir() {
  // Null unless a test is running, so call this from a test or its fixture.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path dir = std::filesystem::path(RASKROY_BUILD_DIR) / "test-output" /
                              info->test_suite_name() / info->name();
  // A second call in the same test also deletes what the first one's files held.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}
