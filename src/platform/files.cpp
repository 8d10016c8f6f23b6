// Directory listing, file-name splitting and delays.
#include "platform/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

// Splits and matches file names, lists the current directory and sleeps for scaled delays.
// FindFirstEntry reads the directory's names into the one shared CurrentListing, and FindNextEntry
// walks on through that snapshot until attr comes back as -1. As the state is shared, a new
// FindFirstEntry ends the listing in progress. NativeFileName uses the same splitter and mask
// matcher to find a file whose extension differs only in case.
double DelayFactor = 1.0;

void SplitFileName(const std::string& path, std::string& dir, std::string& name,
                   std::string& ext) {
  // The directory ends at the last separator; the extension starts at the last dot after it,
  // so a dot in a directory name never makes an extension.
  const size_t sep = path.find_last_of("\\:/");
  const size_t nameStart = sep == std::string::npos ? 0 : sep + 1;
  const size_t dot = path.find_last_of('.');
  // For "lib.d/part" the last dot is at 3 and the name starts at 6, so there is no extension: dir
  // is "lib.d/", name "part" and ext a lone ".".
  const bool hasExt = dot != std::string::npos && dot >= nameStart;
  dir = path.substr(0, nameStart);
  name = path.substr(nameStart, (hasExt ? dot : path.size()) - nameStart);
  ext.clear();
  if (!hasExt) {
    ext.assign(1, '.');
    return;
  }
  for (size_t i = dot; i < path.size(); ++i)
    if (path[i] != '\0' && path[i] != ' ') ext += path[i];
}

std::string WithoutExtension(const std::string& path) {
  std::string dir, name, ext;
  SplitFileName(path, dir, name, ext);
  return dir + name;
}

// An exact match wins. Otherwise only the extension may differ in case: "Plan" with ".DXF" finds
// "Plan.dxf" but not "plan.dxf". With no match the exact name comes back, so the result need not
// exist.
std::string NativeFileName(const std::string& base, const std::string& ext) {
  const std::string exact = base + ext;
  if (IsRegularFile(exact)) return exact;
  std::string dir, name, unused;
  SplitFileName(exact, dir, name, unused);
  if (DIR* d = opendir(dir.empty() ? "." : dir.c_str())) {
    std::string found;
    const std::string wanted = exact.substr(dir.size());
    while (dirent* e = readdir(d)) {
      const std::string entry = e->d_name;
      // The length test keeps out "Plan.old.dxf", which has the right start and would also pass
      // the "*.DXF" mask.
      if (entry.size() != wanted.size() || entry.compare(0, name.size(), name) != 0) continue;
      if (MaskMatches("*" + ext, entry) && IsRegularFile(dir + entry)) {
        found = dir + entry;
        break;
      }
    }
    closedir(d);
    if (!found.empty()) return found;
  }
  return exact;
}

bool IsRegularFile(const std::string& path) {
  // With the error code a missing or unreadable path answers false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool MaskMatches(const std::string& mask, const std::string& name) {
  if (mask == "*.*" || mask == "*") return true;
  // Iterative wildcard match with backtracking on the last '*'.
  size_t m = 0, n = 0, star = std::string::npos, mark = 0;
  auto up = [](char c) { return char(std::toupper(static_cast<unsigned char>(c))); };
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || up(mask[m]) == up(name[n]))) {
      ++m;
      ++n;
    } else if (m < mask.size() && mask[m] == '*') {
      star = m++;
      mark = n;
    } else if (star != std::string::npos) {
      // Lets the last '*' take one more character and retries after it. "*.DXF" on "a.b.dxf" first
      // matches the dot at 1, fails on 'b', and succeeds from the dot at 3.
      m = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  // "NAME.*" also matches a name without any extension, as on the old systems.
  if (m + 2 == mask.size() && mask[m] == '.' && mask[m + 1] == '*') return true;
  return m == mask.size();
}

namespace {
struct Listing {
  std::vector<std::string> names;
  size_t next = 0;
  int mode = 0;
  std::string mask;
};
Listing CurrentListing;

int EntryAttributes(const std::string& fileName, const struct stat& st) {
  int attr = 0;
  if (S_ISDIR(st.st_mode)) attr |= AttrDirectory;
  else attr |= AttrArchive;
  if (access(fileName.c_str(), W_OK) != 0) attr |= AttrReadOnly;
  // "." and ".." are not hidden, so they are listed wherever directories are allowed.
  if (!fileName.empty() && fileName[0] == '.' && fileName != "." && fileName != "..")
    attr |= AttrHidden;
  return attr;
}

// Packs local time with the date in the high 16 bits and the time in the low 16. Seconds are
// stored halved: 13:30:20 gives 13*2048 + 30*32 + 10 = 27594. Years before 1980 count as 1980.
int DosTime(time_t t) {
  struct tm lt;
  localtime_r(&t, &lt);
  unsigned date = unsigned(std::max(lt.tm_year + 1900 - 1980, 0)) << 9 |
                  unsigned(lt.tm_mon + 1) << 5 | unsigned(lt.tm_mday);
  unsigned tod = unsigned(lt.tm_hour) << 11 | unsigned(lt.tm_min) << 5 | unsigned(lt.tm_sec / 2);
  return int(date << 16 | tod);
}

// The attribute set searched by each mode: an entry is skipped when it is hidden, system,
// a volume or a directory and the set does not hold that attribute.
int ModeAttributeSet(int mode) {
  switch (mode) {
    case 0: return 0;
    case 1: return AttrDirectory;
    case 2: return AttrHidden | AttrSystem | AttrVolume | AttrDirectory;
    default: return AttrDirectory;
  }
}

void NextMatching(std::string& fileName, std::string& name, std::string& ext, int& attr,
                  int& time) {
  fileName.clear();
  name.clear();
  ext.clear();
  attr = -1;
  time = 0;
  const int allowed = ModeAttributeSet(CurrentListing.mode);
  // Mode 1 ignores the caller's mask and returns files as well as directories, told apart by
  // AttrDirectory.
  const std::string mask = CurrentListing.mode == 1 ? "*.*" : CurrentListing.mask;
  while (CurrentListing.next < CurrentListing.names.size()) {
    const std::string& candidate = CurrentListing.names[CurrentListing.next++];
    if (!MaskMatches(mask, candidate)) continue;
    struct stat st;
    // Skips names that cannot be examined, such as a dangling link or a file deleted since the
    // snapshot.
    if (stat(candidate.c_str(), &st) != 0) continue;
    int a = EntryAttributes(candidate, st);
    // Read-only and archive never exclude an entry. In mode 0 nothing is allowed, so a directory's
    // bit survives the masking and it is skipped.
    if (a & (AttrHidden | AttrSystem | AttrVolume | AttrDirectory) & ~allowed) continue;
    fileName = candidate;
    attr = a;
    time = DosTime(st.st_mtime);
    std::string dir;
    SplitFileName(fileName, dir, name, ext);
    return;
  }
}
}  // namespace

void FindFirstEntry(int mode, const std::string& mask, std::string& fileName, std::string& name,
                    std::string& ext, int& attr, int& time) {
  CurrentListing = Listing{};
  CurrentListing.mode = mode;
  CurrentListing.mask = mask.substr(0, 79);
  // If the directory cannot be opened the list stays empty and attr is -1. The names are relative
  // and examined later, so the working directory must not change during a listing.
  if (DIR* d = opendir(".")) {
    while (dirent* e = readdir(d)) CurrentListing.names.emplace_back(e->d_name);
    closedir(d);
  }
  NextMatching(fileName, name, ext, attr, time);
}

void FindNextEntry(std::string& fileName, std::string& name, std::string& ext, int& attr,
                   int& time) {
  NextMatching(fileName, name, ext, attr, time);
}

void Delay(int ms) {
  // A zero or negative factor turns waiting off; 0.5 makes 20 ms into 10000 microseconds.
  if (ms <= 0 || DelayFactor <= 0) return;
  std::this_thread::sleep_for(std::chrono::microseconds(long(ms * 1000 * DelayFactor)));
}
