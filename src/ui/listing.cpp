// The input-data listing in its three modes, and the text format of the input-data file.
#include "ui/listing.h"

#include <charconv>
#include <cstdlib>
#include <cmath>
#include <vector>

#include "base/bilingual.h"
#include "draw/console_text.h"
#include "base/encoding.h"

int ListingMode = 0;
void ListNothing(std::FILE*, std::string&) {}
void (*InputListingHook)(std::FILE*, std::string&);

namespace {
// A variable changed by the current read, with the value it had before, so that a failed
// read can put every variable back.
struct JournalEntry {
  int* integer;
  float* number;
  int oldInteger;
  float oldNumber;
};
std::vector<JournalEntry> Journal;
std::string SavedInputs;  // the listing's text when the inputs were last reset, read or saved
int LinesRead = 0;     // lines taken from the file in the current read
int FailedLine = 0;    // first line that could not be read; 0 while all went well

const char* const LineEnd = "\r\n";

void Put(std::FILE* file, const std::string& s) {
  if (file) std::fwrite(s.data(), 1, s.size(), file);
}

std::string RightAligned(std::string s, int width) {
  if (int(s.size()) < width) s.insert(0, size_t(width - int(s.size())), ' ');
  return s;
}

// Fixed notation with '.' whatever the locale.
std::string Fixed(double v, int decimals) {
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  return std::string(buf, r.ptr);
}

// Longer lines are no input-data file's: the read stops there instead of taking in without
// end whatever the name leads to.
constexpr size_t MaxLineLength = 4096;

// The next line of the file without its line end; false at the end of the file or at a line
// longer than MaxLineLength.
bool NextLine(std::FILE* file, std::string& line) {
  line.clear();
  if (!file) return false;
  int c;
  bool any = false;
  while ((c = std::fgetc(file)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (line.size() >= MaxLineLength) return false;
    line += char(c);
  }
  if (!any) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  ++LinesRead;
  return true;
}

size_t SkipBlanks(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return i;
}

// Free-format integer at the start of the line; the rest of the line is ignored.
bool ParseInteger(const std::string& s, int& v) {
  size_t i = SkipBlanks(s);
  if (i < s.size() && s[i] == '+') ++i;
  long long value = 0;
  auto r = std::from_chars(s.data() + i, s.data() + s.size(), value);
  if (r.ec != std::errc() || value < INT32_MIN || value > INT32_MAX) return false;
  v = int(value);
  return true;
}

// Free-format real at the start of the line: sign, digits, point, digits, exponent.
bool ParseNumber(const std::string& s, float& v) {
  size_t i = SkipBlanks(s);
  std::string text;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') text += '-';
    ++i;
  }
  size_t digits = 0;
  auto takeDigits = [&] {
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') text += s[i++], ++digits;
  };
  takeDigits();
  if (i < s.size() && s[i] == '.') text += s[i++], takeDigits();
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
      text += 'e';
      text.append(s, i + 1, j - i - 1);
      i = j;
      while (i < s.size() && s[i] >= '0' && s[i] <= '9') text += s[i++];
    }
  }
  float value = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  if (r.ec != std::errc() || !std::isfinite(value)) return false;
  v = value;
  return true;
}

// Reads the next line for one variable; after the first failure nothing more is read.
bool ReadValueLine(std::FILE* file, std::string& line) {
  if (FailedLine) return false;
  if (NextLine(file, line)) return true;
  FailedLine = LinesRead + 1;
  return false;
}

void Fail() {
  if (!FailedLine) FailedLine = LinesRead;
}

void RestoreJournal() {
  for (auto e = Journal.rbegin(); e != Journal.rend(); ++e) {
    if (e->integer) *e->integer = e->oldInteger;
    if (e->number) *e->number = e->oldNumber;
  }
}

void ReportUnreadable(const std::string& fileName) {
  const std::string n = std::to_string(FailedLine);
  ShowMessage(0, Cp866("Не прочитан файл ") + fileName + Cp866(", строка ") + n +
                     ";Cannot read file " + fileName + ", line " + n);
  ShowMessage(1, Cp866(" Нажмите любую клавишу;Press any key"));
  WaitForKey();
}

// The file the listing would write now, with an empty title.
std::string InputsText() {
  char* data = nullptr;
  size_t size = 0;
  std::FILE* memory = open_memstream(&data, &size);
  if (!memory) return std::string();
  std::string title;
  const int mode = ListingMode;
  ListingMode = 1;
  InputListingHook(memory, title);
  ListingMode = mode;
  std::fclose(memory);
  std::string text(data, size);
  std::free(data);
  return text;
}
}  // namespace

bool InputsUnsaved() { return InputsText() != SavedInputs; }
void MarkInputsSaved() { SavedInputs = InputsText(); }

void InitListing() {
  ListingMode = 0;
  InputListingHook = ListNothing;
  SavedInputs.clear();
  Journal.clear();
  LinesRead = FailedLine = 0;
}

std::string ListingNumberText(float v) {
  const double a = std::fabs(double(v));
  int width = 8, decimals = 3;
  if (a < 1e-6) width = 14, decimals = 12;
  else if (a < 0.00001) width = 13, decimals = 10;
  else if (a < 0.0001) width = 12, decimals = 9;
  else if (a < 0.001) width = 11, decimals = 8;
  else if (a < 0.01) width = 10, decimals = 7;
  else if (a < 0.1) width = 9, decimals = 6;
  else if (a < 1) decimals = 5;
  else if (a < 10) decimals = 4;
  return RightAligned(Fixed(v, decimals), width);
}

void ResetInputData() {
  std::string title;
  ListingMode = 0;
  InputListingHook(nullptr, title);
  MarkInputsSaved();
}

void WriteInputData(std::FILE* file, std::string& title) {
  ListingMode = 1;
  InputListingHook(file, title);
}

bool ReadInputData(std::FILE* file, std::string& title, const std::string& fileName) {
  const std::string oldTitle = title;
  Journal.clear();
  LinesRead = FailedLine = 0;
  ListingMode = 2;
  InputListingHook(file, title);
  const bool ok = FailedLine == 0;
  if (!ok) {
    RestoreJournal();
    title = oldTitle;
    ReportUnreadable(LiteralText(fileName));
  } else {
    MarkInputsSaved();
  }
  Journal.clear();
  return ok;
}

int FailedInputLine() { return FailedLine; }

void ListHeader(std::FILE* file, int& version, std::string& title) {
  std::string line;
  switch (ListingMode) {
    case 1:
      Put(file, title + LineEnd + std::to_string(version) + LineEnd);
      break;
    case 2: {
      if (!ReadValueLine(file, line)) return;
      std::string newTitle = line;
      int newVersion = 0;
      if (!ReadValueLine(file, line)) return;
      if (!ParseInteger(line, newVersion)) return Fail();
      title = newTitle;
      // The version is the caller's local, gone when a failed read is rolled back: it takes
      // the number but stays out of the journal.
      version = newVersion;
      break;
    }
  }
}

void RefuseListedValue() {
  if (ListingMode == 2) Fail();
}

void ListInteger(std::FILE* file, const std::string& label, int& v, int defaultValue) {
  std::string line;
  int value = 0;
  switch (ListingMode) {
    case 0:
      v = defaultValue;
      break;
    case 1:
      Put(file, RightAligned(std::to_string(v), 3) + " " + label + LineEnd);
      break;
    case 2:
      if (!ReadValueLine(file, line)) return;
      if (!ParseInteger(line, value)) return Fail();
      Journal.push_back({&v, nullptr, v, 0});
      v = value;
      break;
  }
}

void ListNumber(std::FILE* file, const std::string& label, float& v, float defaultValue) {
  std::string line;
  float value = 0;
  switch (ListingMode) {
    case 0:
      v = defaultValue;
      break;
    case 1:
      Put(file, ListingNumberText(v) + " " + label + LineEnd);
      break;
    case 2:
      if (!ReadValueLine(file, line)) return;
      if (!ParseNumber(line, value)) return Fail();
      Journal.push_back({nullptr, &v, 0, v});
      v = value;
      break;
  }
}
