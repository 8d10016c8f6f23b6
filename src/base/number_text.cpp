// Locale-independent number fields of the exchange files.
#include "base/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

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

// Exact fixed notation of moderate values without std::to_chars' general machinery: the
// binary value times 10^decimals (up to 3), rounded half to even as to_chars rounds, split at
// the point. The common case of the export files' coordinates; nullptr for values it does not
// take.
char* ModerateFixed(char* out, double value, int decimals) {
  constexpr uint64_t Powers[] = {1, 10, 100, 1000};
  if (decimals < 0 || decimals > 3 || !(std::fabs(value) < 2147483648.0)) return nullptr;
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const int biased = int(bits >> 52) & 0x7ff;
  // value = mantissa * 2^-shift; a subnormal (biased 0) is far below the last decimal.
  const uint64_t mantissa = biased ? (bits & ((uint64_t(1) << 52) - 1)) | (uint64_t(1) << 52) : 0;
  const int shift = 1075 - biased;                     // 22 or more below 2^31
  const uint64_t scaled = mantissa * Powers[decimals];  // below 2^63
  uint64_t q = 0;
  if (shift < 64) {
    q = scaled >> shift;
    const uint64_t rest = scaled - (q << shift), half = uint64_t(1) << (shift - 1);
    if (rest > half || (rest == half && (q & 1))) ++q;
  }
  // The digits with zeros in front up to one before the point.
  char digits[32] = {'0', '0', '0', '0', '0', '0', '0'};
  char* const end = std::to_chars(digits + 7, digits + sizeof digits, q).ptr;
  const int n = std::max(int(end - (digits + 7)), decimals + 1);
  const char* const d = end - n;
  char* p = out;
  if (std::signbit(value) && q != 0) *p++ = '-';
  for (int k = 0; k < n; ++k) {
    if (k == n - decimals) *p++ = '.';
    *p++ = d[k];
  }
  return p;
}
}  // namespace

std::string_view FixedChars(char (&buf)[FixedCharsRoom], double value, int decimals) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : value > 0 ? "Inf" : "-Inf";
  if (const char* end = ModerateFixed(buf, value, decimals)) return {buf, size_t(end - buf)};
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

char* IntegerChars(char* out, long long value) {
  static constexpr char Pairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  if (value < 0) *out++ = '-';
  uint64_t v = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
  int digits = 1;
  for (uint64_t bound = 10; digits < 20 && v >= bound; bound *= 10) ++digits;
  char* const end = out + digits;
  char* p = end;
  for (; v >= 100; v /= 100) std::memcpy(p -= 2, Pairs + 2 * (v % 100), 2);
  if (v >= 10) std::memcpy(p - 2, Pairs + 2 * v, 2);
  else *--p = char('0' + v);
  return end;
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
