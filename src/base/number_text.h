// Number fields of the exchange files: fixed notation with '.' whatever the locale, in a
// minimum width.
#pragma once

#include <string>
#include <string_view>

// value with `decimals` digits after the point, right-aligned in at least `width` characters.
// A value that rounds to zero is written without a minus sign.
std::string FixedText(double value, int width, int decimals);
// A whole number without leading blanks.
std::string IntegerText(long long value);
// The same texts appended to out, for writers of long files (no string made per number); an
// integer is right-aligned in at least width characters.
void AppendFixed(std::string& out, double value, int width, int decimals);
void AppendInteger(std::string& out, long long value, int width = 0);
// FixedText's characters before the blanks in front, written into buf (any value with up to
// about 150 decimals fits): a view into buf. For writers that gather a whole line themselves.
constexpr size_t FixedCharsRoom = 512;
std::string_view FixedChars(char (&buf)[FixedCharsRoom], double value, int decimals);
// The digits of value, a minus sign in front when negative (at most 20 characters), written at
// out; the end of them. For writers that format whole lines in place.
char* IntegerChars(char* out, long long value);
// s with blanks in front up to width characters.
std::string PadLeft(std::string s, int width);
