// File-name splitting, mask matching and the directory listing of the current directory.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/files.h"
#include "support/test_support.h"

namespace {
// Exercises the file-name helpers: splitting a path into directory, name and extension, matching
// DOS-style masks, and walking a directory listing. The first two are checked on plain strings.
// The listing works on the process's current directory, so its test creates files in an output
// directory, switches there, collects the entries of each mode through ListMode and switches back.
struct SplitCase {
  const char* path;
  const char* dir;
  const char* name;
  const char* ext;
};

TEST(SplitFileName, Cases) {
  const SplitCase cases[] = {
      {"C:\\WORK\\PLAN.SRZ", "C:\\WORK\\", "PLAN", ".SRZ"},
      {"README", "", "README", "."},
      {"/home/u/plan.srz", "/home/u/", "plan", ".srz"},
      {"C:\\MY.DIR\\PLAN.SRZ", "C:\\MY.DIR\\", "PLAN", ".SRZ"},
      {"/tmp/my.dir/plan", "/tmp/my.dir/", "plan", "."},  // a dot in the directory only
      {"A:PLAN.TXT", "A:", "PLAN", ".TXT"},
      {"a.b.c", "", "a.b", ".c"},
      {"PLAN. S", "", "PLAN", ".S"},  // blanks are dropped from the extension
      {"", "", "", "."},
  };
  for (const auto& c : cases) {
    std::string dir, name, ext;
    // The three parts come back through references. The directory keeps its closing separator, and
    // a missing extension is returned as a single dot, not as an empty string.
    SplitFileName(c.path, dir, name, ext);
    EXPECT_EQ(dir, c.dir) << c.path;
    EXPECT_EQ(name, c.name) << c.path;
    EXPECT_EQ(ext, c.ext) << c.path;
  }
}

TEST(MaskMatches, DosMasks) {
  // As in DOS, *.* also accepts a name without a dot.
  EXPECT_TRUE(MaskMatches("*.*", "README"));
  EXPECT_TRUE(MaskMatches("*.SRZ", "plan.srz"));
  // The mask has to cover the whole name, so the trailing .bak prevents a match.
  EXPECT_FALSE(MaskMatches("*.SRZ", "plan.srz.bak"));
  EXPECT_TRUE(MaskMatches("PL?N.*", "PLAN"));
  EXPECT_TRUE(MaskMatches("P*N.S*", "PLAN.SRZ"));
  EXPECT_FALSE(MaskMatches("P*N.S*", "PLAN.TXT"));
}

// Lists the current directory in one mode and returns name -> attributes.
std::map<std::string, int> ListMode(int mode, const std::string& mask) {
  std::map<std::string, int> out;
  std::string f, n, e;
  int attr, time;
  FindFirstEntry(mode, mask, f, n, e, attr, time);
  // An empty full name marks the end of the listing, also when the first call finds nothing; the
  // attribute is then -1.
  while (!f.empty()) {
    out[f] = attr;
    EXPECT_NE(time, 0);
    FindNextEntry(f, n, e, attr, time);
  }
  EXPECT_EQ(attr, -1);
  return out;
}

TEST(FindEntries, ModesAndAttributes) {
  const std::string dir = TestOutputDir();
  const auto old = std::filesystem::current_path();
  // FindFirstEntry takes no directory argument, so the process has to move to the test files.
  std::filesystem::current_path(dir);
  std::ofstream("plan.srz") << "x";
  std::ofstream("other.txt") << "x";
  std::ofstream(".hidden.srz") << "x";
  std::filesystem::create_directory("sub.dir");
  std::ofstream("locked.srz") << "x";
  chmod("locked.srz", 0444);

  auto plain = ListMode(0, "*.SRZ");
  EXPECT_EQ(plain.size(), 2u);  // no hidden file, no directory
  // Presence is checked first because operator[] adds a zero for a missing name, which would
  // satisfy the directory test below.
  EXPECT_TRUE(plain.count("plan.srz"));
  EXPECT_EQ(plain["plan.srz"] & AttrDirectory, 0);
  if (geteuid() != 0) {  // root may write any file
    EXPECT_NE(plain["locked.srz"] & AttrReadOnly, 0);
  }

  // Mode 1 disregards the mask: other.txt is listed although it does not match.
  auto withDirs = ListMode(1, "ignored");
  EXPECT_TRUE(withDirs.count("sub.dir"));
  EXPECT_EQ(withDirs["sub.dir"] & AttrDirectory, AttrDirectory);
  EXPECT_TRUE(withDirs.count(".."));  // the way up is never hidden
  EXPECT_TRUE(withDirs.count("other.txt"));
  EXPECT_FALSE(withDirs.count(".hidden.srz"));

  auto all = ListMode(2, "*.srz");
  EXPECT_TRUE(all.count(".hidden.srz"));
  EXPECT_EQ(all[".hidden.srz"] & AttrHidden, AttrHidden);

  std::filesystem::current_path(old);
}
}  // namespace
