// Shared test fixture: a re-initialised framework over the headless backend.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless.h"

// Re-initialises every module and installs the headless backend with the given size and
// script, then fills the graphics table and opens the graphics (no start-up screens).
void StartHeadlessFramework(int width = 1024, int height = 768, const std::string& script = "");

class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override { StartHeadlessFramework(); }
};

// Where a test may write files: build/test-output/<suite>/<test>/, made empty.
std::string TestOutputDir();
