// Output files written beside their target and renamed over it when complete.
#include "formats/output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <vector>

#include "base/encoding.h"
#include "base/number_text.h"

namespace {
std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string BaseOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool SameIgnoringLatinCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x < 128 && y < 128) {
      if (std::toupper(x) != std::toupper(y)) return false;
    } else if (x != y) {
      return false;
    }
  }
  return true;
}

// The permissions a newly created file gets from the process's umask.
mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}
}  // namespace

std::string SystemFileName(const std::string& cp866Path) {
  bool ascii = true;
  for (unsigned char c : cp866Path) ascii = ascii && c < 128;
  return ascii ? cp866Path : Utf8FromCp866(cp866Path);
}

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

bool CreateOutputFile(const std::string& path, OutputFile& f) {
  f = OutputFile{};
  f.Path = path;
  if (f.Path.empty() || f.Path.back() == '/') {
    errno = EISDIR;
    return false;
  }
  std::string pattern = DirectoryOf(f.Path) + "." + BaseOf(f.Path) + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) return false;
  // A replaced file keeps its permissions; a new one gets those of the umask.
  struct stat old;
  bool replaces = stat(f.Path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  fchmod(fd, replaces ? (old.st_mode & 07777) : NewFileMode());
  f.TempPath = name.data();
  f.Stream = fdopen(fd, "wb");
  if (!f.Stream) {
    int saved = errno;
    close(fd);
    unlink(f.TempPath.c_str());
    errno = saved;
    return false;
  }
  return true;
}

void AttachOutputFile(std::FILE* stream, OutputFile& f) {
  f = OutputFile{};
  f.Stream = stream;
}

namespace {
constexpr size_t PendingLimit = size_t(1) << 20;

void WritePending(OutputFile& f) {
  if (!f.Pending.empty() && !f.Failed &&
      std::fwrite(f.Pending.data(), 1, f.Pending.size(), f.Stream) != f.Pending.size())
    f.Failed = true;
  f.Pending.clear();
}

// Whether text may be added to the buffer; hands a full buffer to the stream.
bool Writable(OutputFile& f) {
  if (!f.Stream || f.Failed) return false;
  if (f.Pending.size() >= PendingLimit) WritePending(f);
  return !f.Failed;
}
}  // namespace

void WriteText(OutputFile& f, std::string_view text) {
  if (!text.empty() && Writable(f)) f.Pending.append(text);
}

void WriteLine(OutputFile& f, std::string_view text) {
  WriteText(f, text);
  WriteText(f, "\r\n");
}

void WriteFixed(OutputFile& f, double value, int width, int decimals) {
  if (Writable(f)) AppendFixed(f.Pending, value, width, decimals);
}

void WriteInteger(OutputFile& f, long long value, int width) {
  if (Writable(f)) AppendInteger(f.Pending, value, width);
}

bool FinishOutputFile(OutputFile& f) {
  if (!f.Stream) return false;
  WritePending(f);
  bool ok = !f.Failed && std::fflush(f.Stream) == 0 && !std::ferror(f.Stream);
  // The data must be on the disk before the rename makes it the file of that name.
  if (ok && !f.TempPath.empty()) ok = fsync(fileno(f.Stream)) == 0;
  if (std::fclose(f.Stream) != 0) ok = false;
  f.Stream = nullptr;
  if (!f.TempPath.empty()) {
    if (ok) ok = std::rename(f.TempPath.c_str(), f.Path.c_str()) == 0;
    if (!ok) unlink(f.TempPath.c_str());
    f.TempPath.clear();
  }
  f.Failed = !ok;
  return ok;
}

void AbandonOutputFile(OutputFile& f) {
  f.Pending.clear();
  if (f.Stream) std::fclose(f.Stream);
  f.Stream = nullptr;
  if (!f.TempPath.empty()) unlink(f.TempPath.c_str());
  f.TempPath.clear();
}

std::string ResolveReadPath(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return path;
  std::string dir = DirectoryOf(path), base = BaseOf(path);
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return path;
  std::string found;
  while (dirent* e = readdir(d)) {
    if (SameIgnoringLatinCase(e->d_name, base)) {
      found = dir + e->d_name;
      struct stat fs;
      if (stat(found.c_str(), &fs) == 0 && S_ISREG(fs.st_mode)) break;
      found.clear();
    }
  }
  closedir(d);
  return found.empty() ? path : found;
}

std::FILE* OpenInputFile(const std::string& path) {
  std::string resolved = ResolveReadPath(path);
  struct stat st;
  if (stat(resolved.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return nullptr;
  return std::fopen(resolved.c_str(), "rb");
}
