// The command line's key script file: read whole, and a file that cannot be read is an error.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "main/command_line.h"
#include "support/test_support.h"

namespace {
// Checks how ParseCommandLine turns a list of words into a CommandLine: the action chosen, the
// fields filled, and the error text set when the words do not fit together. Parse wraps one key
// file path in a fixed headless line; ParseArgs takes any words and supplies the program name. The
// tests share no state beyond the test output folder, so they can run in any order.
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
  // The text may sit in the stream's buffer until the close, so parsing has to come after it.
  std::fclose(f);
  const CommandLine cl = Parse(path);
  ASSERT_EQ(cl.action, CommandLine::Headless) << cl.error;
  EXPECT_FALSE(cl.headless.script.empty());
}

TEST(CommandLineKeysFile, ADirectoryOrAMissingFileIsAnError) {
  // The two paths can fail at different steps: a missing file fails to open, while on Linux a
  // directory can be opened for reading and fails only when read.
  for (const std::string& path : {TestOutputDir(), TestOutputDir() + "/no-such-keys.txt"}) {
    const CommandLine cl = Parse(path);
    EXPECT_EQ(cl.action, CommandLine::Error) << path;
    EXPECT_NE(cl.error.find(path), std::string::npos) << cl.error;
  }
}

namespace {
CommandLine ParseArgs(std::vector<const char*> args) {
  // Slot 0 is the program name. The vector is a copy, so the caller's list stays as it was.
  args.insert(args.begin(), "raskroy");
  return ParseCommandLine(int(args.size()), args.data());
}
}  // namespace

// --export takes two words, in any place among the options and the file; the file may come
// before the options, with --load or without it.
TEST(CommandLineExports, PairsFileAndSheet) {
  for (auto args : std::vector<std::vector<const char*>>{
           {"--load", "a.SRZ", "--export", "dxf", "o.dxf", "--export", "plt", "o.plt"},
           {"a.SRZ", "--export", "dxf", "o.dxf", "--export", "plt", "o.plt"},
           {"--export", "dxf", "o.dxf", "a.SRZ", "--export", "plt", "o.plt"}}) {
    const CommandLine cl = ParseArgs(args);
    ASSERT_EQ(cl.action, CommandLine::Export) << cl.error;
    EXPECT_EQ(cl.file, "a.SRZ");
    ASSERT_EQ(cl.exports.size(), 2u);
    EXPECT_EQ(cl.exports[0].format, "dxf");
    EXPECT_EQ(cl.exports[0].path, "o.dxf");
    EXPECT_EQ(cl.exports[1].format, "plt");
    EXPECT_EQ(cl.exports[1].path, "o.plt");
    // Set by the export itself, with no --headless given; a plain headless run below leaves it
    // false.
    EXPECT_TRUE(cl.headless.enterWhenDone);
  }
  // The sheet word splits at the x into length 2500 and width 1250.5, so fractions are accepted.
  const CommandLine sheet =
      ParseArgs({"a.SRZ", "--sheet", "2500x1250.5", "--parts", "7", "--export", "svg", "o.svg"});
  ASSERT_EQ(sheet.action, CommandLine::Export) << sheet.error;
  EXPECT_TRUE(sheet.sheet);
  EXPECT_DOUBLE_EQ(sheet.sheetLength, 2500);
  EXPECT_DOUBLE_EQ(sheet.sheetWidth, 1250.5);
  EXPECT_EQ(sheet.parts, 7);
  std::string error;
  EXPECT_TRUE(ExportsAvailable(sheet, error)) << error;
}

TEST(CommandLineExports, FileForTheWindowAndHeadless) {
  EXPECT_EQ(ParseArgs({"plan.SRZ"}).file, "plan.SRZ");
  EXPECT_EQ(ParseArgs({"plan.SRZ"}).action, CommandLine::Window);
  const CommandLine h = ParseArgs({"plan.SRZ", "--headless", "--keys", "{Esc}"});
  EXPECT_EQ(h.action, CommandLine::Headless) << h.error;
  EXPECT_EQ(h.file, "plan.SRZ");
  EXPECT_FALSE(h.headless.enterWhenDone);
  EXPECT_EQ(ParseArgs({"--version"}).action, CommandLine::Version);
}

TEST(CommandLineExports, UsageErrors) {
  // Each row breaks one rule, among them an unknown format, an export without its path or without
  // a drawing, two drawings, a sheet lacking its width or with length 0, zero parts, and parts
  // without a sheet.
  for (auto bad : std::vector<std::vector<const char*>>{
           {"a.SRZ", "--export", "dwg", "o"},          {"a.SRZ", "--export", "dxf"},
           {"--export", "dxf", "o.dxf"},               {"a.SRZ", "b.SRZ", "--export", "dxf", "o"},
           {"a.SRZ", "--sheet", "10", "--export", "dxf", "o"},
           {"a.SRZ", "--sheet", "0x5", "--export", "dxf", "o"},
           {"a.SRZ", "--sheet", "10x5", "--parts", "0", "--export", "dxf", "o"},
           {"a.SRZ", "--parts", "3", "--export", "dxf", "o"},
           {"a.SRZ", "--sheet", "10x5"},
           {"a.SRZ", "--headless", "--export", "dxf", "o"},  {"--load"}}) {
    const CommandLine cl = ParseArgs(bad);
    // The word count only helps to tell which row failed.
    EXPECT_EQ(cl.action, CommandLine::Error) << bad.size();
    EXPECT_FALSE(cl.error.empty());
  }
}
