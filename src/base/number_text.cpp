// Locale-independent number fields of the exchange files.
#include "base/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

std::string PadLeft(std::string s, int width) {
  if (int(s.size()) < width) s.insert(0, size_t(width - int(s.size())), ' ');
  return s;
}

namespace {
void AppendPadded(std::string& out, const char* begin, const char* end, int width) {
  const int size = int(end - begin);
  if (size < width) out.append(size_t(width - size), ' ');
  out.append(begin, end);
}
}  // namespace

std::string_view FixedChars(char (&buf)[FixedCharsRoom], double value, int decimals) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : value > 0 ? "Inf" : "-Inf";
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed,
                         decimals < 0 ? 0 : decimals);
  const char* begin = buf;
  const char* const end = r.ptr;
  // "-0.00" is written as "0.00": a tiny negative value is not a different number in a file.
  if (begin < end && *begin == '-' &&
      std::all_of(begin, end, [](char c) { return c == '-' || c == '0' || c == '.'; }))
    ++begin;
  return {begin, size_t(end - begin)};
}

void AppendFixed(std::string& out, double value, int width, int decimals) {
  char buf[FixedCharsRoom];
  const std::string_view text = FixedChars(buf, value, decimals);
  AppendPadded(out, text.data(), text.data() + text.size(), width);
}

void AppendInteger(std::string& out, long long value, int width) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  AppendPadded(out, buf, r.ptr, width);
}

std::string FixedText(double value, int width, int decimals) {
  std::string s;
  AppendFixed(s, value, width, decimals);
  return s;
}

std::string IntegerText(long long value) {
  std::string s;
  AppendInteger(s, value);
  return s;
}
