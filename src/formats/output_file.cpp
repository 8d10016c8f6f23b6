// Output files written beside their target and renamed over it when complete.
#include "formats/output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <cstdlib>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "base/encoding.h"
#include "base/number_text.h"
#include "platform/cleanup.h"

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

namespace {
// Whether that file system name is a directory (a link to one included).
bool IsDirectoryName(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The temporary file being written, for the exit and signal clean-up (a fixed buffer: the
// signal handler may not touch the heap).
char PendingTemp[4096] = {};

void RemovePendingTemp() {
  if (PendingTemp[0]) unlink(PendingTemp);
}

void SetPendingTemp(const std::string& path) {
  PendingTemp[0] = 0;
  if (path.size() < sizeof PendingTemp) std::memcpy(PendingTemp, path.c_str(), path.size() + 1);
}

void Fail(OutputFile& f, int error) {
  if (!f.Failed) f.Error = error;
  f.Failed = true;
}

// The file a symbolic link points to (a chain of them followed); the name itself otherwise.
std::string LinkTarget(const std::string& path) {
  std::string name = path;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st;
    if (lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return name;
    std::vector<char> buf(size_t(st.st_size > 0 ? st.st_size : 4095) + 1);
    const ssize_t n = readlink(name.c_str(), buf.data(), buf.size());
    if (n <= 0) return name;
    std::string target(buf.data(), size_t(n));
    name = target[0] == '/' ? target : DirectoryOf(name) + target;
  }
  return name;
}

// A file without any write permission is read-only for everyone, root included.
bool ReadOnlyFile(const std::string& path, const struct stat& st) {
  return (st.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0;
}

// The temporary name: ".NAME.EXT.XXXXXX" beside the file, the name cut so that the whole
// stays within a file name's 255 bytes.
std::string TempPattern(const std::string& path) {
  const std::string base = BaseOf(path);
  return DirectoryOf(path) + "." + base.substr(0, std::min<size_t>(base.size(), 240)) +
         ".XXXXXX";
}

// Makes the temporary file (or, where the directory refuses one but the file may be written,
// the memory buffer) on the first write.
bool OpenStream(OutputFile& f) {
  if (f.Stream) return true;
  if (f.Failed) return false;
  std::string pattern = TempPattern(f.Path);
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    const int error = errno;
    struct stat st;
    if ((error == EACCES || error == EPERM) && stat(f.Path.c_str(), &st) == 0 &&
        S_ISREG(st.st_mode) && access(f.Path.c_str(), W_OK) == 0) {
      f.Stream = open_memstream(&f.Memory, &f.MemorySize);
      f.InMemory = f.Stream != nullptr;
      if (f.Stream) return true;
    }
    f.CreateFailed = true;
    Fail(f, error);
    return false;
  }
  SetPendingTemp(name.data());
  AddExitCleanup(RemovePendingTemp);
  // A replaced file keeps its permissions; a new one gets those of the umask.
  struct stat old;
  const bool replaces = stat(f.Path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  fchmod(fd, replaces ? (old.st_mode & 07777) : NewFileMode());
  f.TempPath = name.data();
  f.Stream = fdopen(fd, "wb");
  if (!f.Stream) {
    const int error = errno;
    close(fd);
    unlink(f.TempPath.c_str());
    PendingTemp[0] = 0;
    f.TempPath.clear();
    f.CreateFailed = true;
    Fail(f, error);
    return false;
  }
  return true;
}

// Writes the gathered data over the file itself, which the user may write.
bool WriteInPlace(OutputFile& f) {
  const int fd = open(f.Path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    Fail(f, errno);
    return false;
  }
  size_t done = 0;
  bool ok = true;
  while (ok && done < f.MemorySize) {
    const ssize_t n = write(fd, f.Memory + done, f.MemorySize - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Fail(f, n < 0 ? errno : ENOSPC);
      ok = false;
    } else {
      done += size_t(n);
    }
  }
  if (ok && fsync(fd) != 0) Fail(f, errno), ok = false;
  if (close(fd) != 0 && ok) Fail(f, errno), ok = false;
  return ok;
}
}  // namespace

bool PrepareOutputFile(const std::string& path, OutputFile& f) {
  f = OutputFile{};
  f.Path = LinkTarget(path);
  struct stat st;
  if (f.Path.empty() || f.Path.back() == '/' || IsDirectoryName(f.Path)) {
    f.Error = errno = EISDIR;
  } else if (stat(f.Path.c_str(), &st) == 0 && ReadOnlyFile(f.Path, st)) {
    f.Error = ErrorReadOnlyFile;
    errno = EACCES;
  } else {
    const std::string dir = DirectoryOf(f.Path);
    struct stat ds;
    if (stat(dir.empty() ? "." : dir.c_str(), &ds) != 0) f.Error = errno;
    else if (!S_ISDIR(ds.st_mode)) f.Error = errno = ENOTDIR;
    else return true;
  }
  f.Failed = f.CreateFailed = true;
  return false;
}

bool CreateOutputFile(const std::string& path, OutputFile& f) {
  if (!PrepareOutputFile(path, f)) return false;
  if (OpenStream(f)) return true;
  errno = f.Error;
  return false;
}

void AttachOutputFile(std::FILE* stream, OutputFile& f) {
  f = OutputFile{};
  f.Stream = stream;
}

// Writes what is handed to it on its own thread, in the order handed: full blocks of text, and
// text that a TextMaker makes there (so that the program goes on meanwhile). The stream is the
// writer's alone until Wait returns.
struct BlockWriter {
  explicit BlockWriter(std::FILE* stream) : stream(stream), thread([this] { Run(); }) {}
  ~BlockWriter() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      quit = true;
    }
    changed.notify_all();
    thread.join();
  }

  // Waits until fewer than `queued` items wait (0: until everything handed is written); the
  // errno of the failed write if no Wait has returned it yet, else 0.
  int Wait(size_t queued = 0) {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return queued ? items.size() < queued : items.empty() && !busy; });
    const int e = error;
    error = 0;
    return e;
  }

  // Takes the first size bytes of block; block comes back as a spare buffer.
  void Start(std::vector<char>& block, size_t size) {
    std::lock_guard<std::mutex> lock(mutex);
    Item item;
    item.bytes.swap(block);
    item.size = size;
    if (!spares.empty()) block.swap(spares.back()), spares.pop_back();
    Add(std::move(item));
  }
  void Start(TextMaker make) {
    std::lock_guard<std::mutex> lock(mutex);
    Item item;
    item.make = std::move(make);
    Add(std::move(item));
  }

  unsigned long long made = 0;  // bytes the makers made, written or not

 private:
  struct Item {
    std::vector<char> bytes;
    size_t size = 0;
    TextMaker make;
  };

  void Add(Item&& item) {
    items.push_back(std::move(item));
    changed.notify_all();
  }

  void Run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      changed.wait(lock, [this] { return !items.empty() || quit; });
      if (quit) return;  // what is left is dropped
      Item item = std::move(items.front());
      items.pop_front();
      busy = true;
      const bool stop = failed;
      lock.unlock();
      const size_t made = item.make ? item.make(text) : 0;
      const char* data = item.make ? text.data() : item.bytes.data();
      const size_t size = item.make ? made : item.size;
      // After a failed write nothing more is written, as the file's own writes stop.
      const int e = stop || std::fwrite(data, 1, size, stream) == size ? 0 : errno;
      lock.lock();
      this->made += made;
      if (e && !failed) error = e, failed = true;
      if (!item.bytes.empty()) spares.push_back(std::move(item.bytes));
      busy = false;
      changed.notify_all();
    }
  }

  std::FILE* const stream;
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Item> items;
  std::vector<std::vector<char>> spares;
  std::vector<char> text;  // the makers' buffer
  bool busy = false, quit = false;
  bool failed = false;  // a write has failed: nothing more is written
  int error = 0;        // its errno, until Wait takes it
  std::thread thread;  // last: starts when the rest is ready
};

void BlockWriterEnd::operator()(BlockWriter* writer) const { delete writer; }

namespace {
// A block of this size goes to the writer thread; the buffer keeps some room beyond it.
constexpr size_t PendingLimit = size_t(1) << 20;
constexpr size_t BufferSize = PendingLimit + (size_t(64) << 10);
// Items the writer thread may have in hand before the program waits for it.
constexpr size_t WriterQueue = 4;

// The errno of what the writer thread failed to write, taken into the file's state; waits
// until fewer than `queued` items wait (0: until all is written).
void WaitForWriter(OutputFile& f, size_t queued = 0) {
  if (!f.Writer) return;
  if (const int error = f.Writer->Wait(queued)) Fail(f, error);
}

// The writer thread, made with the file's first block; nullptr when the file cannot be made
// or a write has failed.
BlockWriter* Writer(OutputFile& f) {
  if (f.Failed || !OpenStream(f)) return nullptr;
  if (!f.Writer) f.Writer.reset(new BlockWriter(f.Stream));
  WaitForWriter(f, WriterQueue);
  return f.Failed ? nullptr : f.Writer.get();
}

// Hands the buffer on, making the file with the first block: to the writer thread (`later`),
// or to the stream at once after all the writer thread has in hand.
void WritePending(OutputFile& f, bool later = false) {
  if (later) {
    if (f.BufferUsed > 0)
      if (BlockWriter* writer = Writer(f)) writer->Start(f.Buffer, f.BufferUsed);
  } else {
    WaitForWriter(f);
    if (f.BufferUsed > 0 && !f.Failed && OpenStream(f) &&
        std::fwrite(f.Buffer.data(), 1, f.BufferUsed, f.Stream) != f.BufferUsed)
      Fail(f, errno);
  }
  f.BufferUsed = 0;
}

// Room for n more bytes in the buffer, after handing a full buffer on; nullptr when writing
// has failed. A count only counts: its text goes into the room and is not kept.
char* Room(OutputFile& f, size_t n) {
  if (!f.Counting) {
    if (f.Failed) return nullptr;
    if (f.BufferUsed >= PendingLimit) WritePending(f, true);
    if (f.Failed) return nullptr;
  }
  const size_t size = std::max(BufferSize, f.BufferUsed + n);
  if (f.Buffer.size() < size) f.Buffer.resize(size);
  return f.Buffer.data() + f.BufferUsed;
}

// The writer thread's end: what it has in hand written (or dropped), the bytes its makers
// made counted.
void EndWriter(OutputFile& f) {
  if (!f.Writer) return;
  WaitForWriter(f);
  f.Written += f.Writer->made;
  f.Writer.reset();
}
}  // namespace

void WriteMade(OutputFile& f, TextMaker make) {
  if (f.Counting) {
    std::vector<char> text;
    f.Written += make(text);
    return;
  }
  WritePending(f, true);  // the text before goes first
  if (BlockWriter* writer = Writer(f)) writer->Start(std::move(make));
}

char* TextRoom(OutputFile& f, size_t n) { return Room(f, n); }

void WrittenTo(OutputFile& f, const char* end) {
  const size_t n = size_t(end - (f.Buffer.data() + f.BufferUsed));
  f.Written += n;
  if (!f.Counting) f.BufferUsed += n;
}

std::FILE* OutputStream(OutputFile& f) {
  WritePending(f);  // what was written before goes first
  return OpenStream(f) ? f.Stream : nullptr;
}

void WriteText(OutputFile& f, std::string_view text) {
  if (text.empty()) return;
  if (char* p = Room(f, text.size())) WrittenTo(f, std::copy(text.begin(), text.end(), p));
}

void WriteLine(OutputFile& f, std::string_view text) {
  if (char* p = Room(f, text.size() + 2)) {
    p = std::copy(text.begin(), text.end(), p);
    *p++ = '\r', *p++ = '\n';
    WrittenTo(f, p);
  }
}

namespace {
void WritePadded(OutputFile& f, std::string_view text, int width) {
  const size_t blanks = width > int(text.size()) ? size_t(width) - text.size() : 0;
  if (char* p = Room(f, blanks + text.size()))
    WrittenTo(f, std::copy(text.begin(), text.end(), std::fill_n(p, blanks, ' ')));
}
}  // namespace

void WriteFixed(OutputFile& f, double value, int width, int decimals) {
  char buf[FixedCharsRoom];
  WritePadded(f, FixedChars(buf, value, decimals), width);
}

void WriteInteger(OutputFile& f, long long value, int width) {
  char buf[24];
  WritePadded(f, {buf, size_t(std::to_chars(buf, buf + sizeof buf, value).ptr - buf)}, width);
}

bool FinishOutputFile(OutputFile& f) {
  WritePending(f);
  EndWriter(f);
  if (!OpenStream(f)) return false;  // a file with nothing written is still made
  bool ok = !f.Failed;
  if (ok && (std::fflush(f.Stream) != 0 || std::ferror(f.Stream))) Fail(f, errno), ok = false;
  // The data must be on the disk before the rename makes it the file of that name.
  if (ok && !f.TempPath.empty() && fsync(fileno(f.Stream)) != 0) Fail(f, errno), ok = false;
  if (std::fclose(f.Stream) != 0 && ok) Fail(f, errno), ok = false;
  f.Stream = nullptr;
  if (f.InMemory) {
    if (ok) ok = WriteInPlace(f);
    std::free(f.Memory);
    f.Memory = nullptr;
    f.MemorySize = 0;
    f.InMemory = false;
  }
  if (!f.TempPath.empty()) {
    if (ok && std::rename(f.TempPath.c_str(), f.Path.c_str()) != 0) Fail(f, errno), ok = false;
    if (!ok) unlink(f.TempPath.c_str());
    PendingTemp[0] = 0;
    f.TempPath.clear();
  }
  if (!ok) f.Failed = true;
  return ok;
}

void AbandonOutputFile(OutputFile& f) {
  f.Writer.reset();  // after the item in hand; the rest is dropped
  f.BufferUsed = 0;
  if (f.Stream) std::fclose(f.Stream);
  f.Stream = nullptr;
  std::free(f.Memory);
  f.Memory = nullptr;
  f.MemorySize = 0;
  f.InMemory = false;
  if (!f.TempPath.empty()) unlink(f.TempPath.c_str());
  PendingTemp[0] = 0;
  f.TempPath.clear();
}

std::string OutputErrorText(int error) {
  switch (error) {
    case 0: return "";
    case ErrorReadOnlyFile: return Cp866("Файл только для чтения;The file is read-only");
    case ENOSPC:
    case EDQUOT: return Cp866("Нет места на диске;No space left on the disk");
    case EACCES:
    case EPERM: return Cp866("Нет прав на запись;No permission to write");
    case EISDIR: return Cp866("Это каталог, а не файл;It is a directory, not a file");
    case EROFS: return Cp866("Диск только для чтения;Read-only file system");
    case EFBIG: return Cp866("Превышен предельный размер файла;File size limit exceeded");
    case ENOENT:
    case ENOTDIR: return Cp866("Нет такого каталога;No such directory");
    case ENAMETOOLONG: return Cp866("Слишком длинное имя;The name is too long");
    default: return Cp866("Системная ошибка ") + std::to_string(error) + ";System error " +
                    std::to_string(error);
  }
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

std::FILE* OpenRegularFile(const std::string& path) {
  // Non-blocking, so that a FIFO without a writer does not hold the program; only a regular
  // file is read (a device such as /dev/zero would never end).
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = fdopen(fd, "rb");
  if (!file) close(fd);
  return file;
}

std::FILE* OpenInputFile(const std::string& path) { return OpenRegularFile(ResolveReadPath(path)); }
