// Output files that appear under their name only when complete: written to a temporary file
// beside the target, then renamed over it; case-insensitive lookup of files to read.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The second thread that writes the full blocks of a long output file and the text of its
// text makers (output_file.cpp).
struct BlockWriter;
struct BlockWriterEnd {
  void operator()(BlockWriter* writer) const;  // after the item in hand; the rest is dropped
};

// An output file being written. Stream is the temporary file (or a stream handed in by
// AttachOutputFile); it is made when the first data reaches it, so that questions asked before
// the data (pen settings, title) leave nothing behind. Failed is set by the first write that did not
// go through; Error holds the errno of the first failure, CreateFailed tells that the file
// itself could not be made.
struct OutputFile {
  std::FILE* Stream = nullptr;
  // Written text not yet handed to Stream: the first BufferUsed bytes of Buffer. A full
  // buffer goes to Writer, which writes it while the next one is filled (made with the first).
  std::vector<char> Buffer;
  size_t BufferUsed = 0;
  std::unique_ptr<BlockWriter, BlockWriterEnd> Writer;
  std::string Path;      // the file to write, as given to the file system (a link resolved)
  std::string TempPath;  // the temporary file beside it; empty for an attached stream
  bool Failed = false;
  bool CreateFailed = false;
  int Error = 0;
  // The directory cannot take a temporary file but the file itself may be written: the data
  // is gathered in memory and written over the file when complete.
  bool InMemory = false;
  char* Memory = nullptr;
  size_t MemorySize = 0;
  unsigned long long Written = 0;  // bytes taken by the writes below
  bool Counting = false;           // the writes only count (a size estimate), write nothing
};

// Reasons of a refused or failed output file beyond errno's.
constexpr int ErrorReadOnlyFile = -1;  // the file exists and is read-only

// Checks the name (a file system name, see SystemFileName) without creating anything: a
// directory, a read-only file or a directory that is not there refuse it (false, with Error
// and errno telling why). A symbolic link names the file it points to.
bool PrepareOutputFile(const std::string& path, OutputFile& f);
// PrepareOutputFile and the temporary file at once.
bool CreateOutputFile(const std::string& path, OutputFile& f);
// The stream of the file, made now for writers that write to it directly (and then only
// there: what they write through WriteText after it may reach the file later); nullptr (with
// Failed and Error set) when the file cannot be made.
std::FILE* OutputStream(OutputFile& f);
// Uses an open stream as the output file (tests: a stream on /dev/full).
void AttachOutputFile(std::FILE* stream, OutputFile& f);

// Writes text; WriteLine adds the CR LF line end. The text is gathered in one buffer and
// handed to the stream in large blocks, which a second thread writes while the next one is
// gathered; a failed block fails the file as a failed write does.
void WriteText(OutputFile& f, std::string_view text);
void WriteLine(OutputFile& f, std::string_view text);
// For writers that format their text in place: room for up to n bytes at the end of the
// buffer (nullptr once a write has failed), then WrittenTo with the end of what was put there.
char* TextRoom(OutputFile& f, size_t n);
void WrittenTo(OutputFile& f, const char* end);
// Text that make writes at the start of the buffer it is given (grown as needed; it returns
// the length), written after the text before it and before the text after it. It runs on the
// file's writer thread, while the program goes on: it may read only what it holds itself. A
// count runs it at once and counts its text; after a failed write it is dropped. Written counts
// its text when the file is finished.
using TextMaker = std::function<size_t(std::vector<char>& buffer)>;
void WriteMade(OutputFile& f, TextMaker make);
// Writes a number as FixedText and IntegerText (right-aligned in width) write it.
void WriteFixed(OutputFile& f, double value, int width, int decimals);
void WriteInteger(OutputFile& f, long long value, int width = 0);

// Flushes and closes; when every write went through, the temporary file replaces path. On any
// failure the temporary file is removed, an existing file under path stays as it was, and the
// result is false.
bool FinishOutputFile(OutputFile& f);
// Closes and removes the temporary file without touching path.
void AbandonOutputFile(OutputFile& f);

// The reason of a failed output file as a bilingual text ("" when none is known).
std::string OutputErrorText(int error);

// The file system's name for a framework (code page 866) file name.
std::string SystemFileName(const std::string& cp866Path);
// Whether a file of that file system name exists (exact name).
bool FileExists(const std::string& path);
// The file system name to open for reading: the name itself when it exists, otherwise a file
// in the same directory whose name differs only in the case of Latin letters (names listed by
// the file browser are in capitals). The name itself when nothing matches.
std::string ResolveReadPath(const std::string& path);
// Opens a file system name for reading in binary mode through ResolveReadPath; nullptr when it
// cannot be opened or is not a regular file (a directory, a FIFO, a device). Opening never
// waits for a writer.
std::FILE* OpenInputFile(const std::string& path);
// The same for one exact file system name, without the case lookup.
std::FILE* OpenRegularFile(const std::string& path);
