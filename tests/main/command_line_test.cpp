// The command line's key script file: read whole, and a file that cannot be read is an error.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "main/command_line.h"
#include "support/test_support.h"

namespace {
CommandLine Parse(const std::string& keysFile) {
  std::vector<const char*> args = {"raskroy", "--headless", "--keys-file", keysFile.c_str()};
  return ParseCommandLine(int(args.size()), args.data());
}
}  // namespace

TEST(CommandLineKeysFile, AFileIsReadWhole) {
  const std::string path = TestOutputDir() + "/keys.txt";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("2{Esc}", f);
  std::fclose(f);
  const CommandLine cl = Parse(path);
  ASSERT_EQ(cl.action, CommandLine::Headless) << cl.error;
  EXPECT_FALSE(cl.headless.script.empty());
}

TEST(CommandLineKeysFile, ADirectoryOrAMissingFileIsAnError) {
  for (const std::string& path : {TestOutputDir(), TestOutputDir() + "/no-such-keys.txt"}) {
    const CommandLine cl = Parse(path);
    EXPECT_EQ(cl.action, CommandLine::Error) << path;
    EXPECT_NE(cl.error.find(path), std::string::npos) << cl.error;
  }
}
