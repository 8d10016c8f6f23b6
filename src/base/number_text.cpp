// Locale-independent number fields of the exchange files.
#include "base/number_text.h"

#include <charconv>
#include <cmath>

std::string PadLeft(std::string s, int width) {
  if (int(s.size()) < width) s.insert(0, size_t(width - int(s.size())), ' ');
  return s;
}

std::string FixedText(double value, int width, int decimals) {
  if (!std::isfinite(value)) return PadLeft(std::isnan(value) ? "NaN" : value > 0 ? "Inf" : "-Inf", width);
  char buf[512];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed,
                         decimals < 0 ? 0 : decimals);
  std::string s(buf, r.ptr);
  // "-0.00" is written as "0.00": a tiny negative value is not a different number in a file.
  if (!s.empty() && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return PadLeft(s, width);
}

std::string IntegerText(long long value) { return std::to_string(value); }
