// Shared test fixture: a re-initialised framework over the headless backend.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "backends/headless/headless.h"

// Re-initialises every module and installs the headless backend with the given size and
// script, then fills the graphics table and opens the graphics (no start-up screens).
void StartHeadlessFramework(int width = 1024, int height = 768, const std::string& script = "");

class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override { StartHeadlessFramework(); }
};

// The pixels of the graphics area above the two rows that the menu rows' clearing also takes,
// row by row: what a view command may change.
std::vector<uint32_t> GraphicsAreaPixels();

// Where a test may write files: build/test-output/<suite>/<test>/, made empty.
std::string TestOutputDir();
