// Text encodings: the framework's texts are code page 866 byte strings; sources are UTF-8.
#pragma once

#include <string>
#include <string_view>

// UTF-8 literal or input to code page 866 (characters without a code become '?').
std::string Cp866(std::string_view utf8);
// Code page 866 bytes to UTF-8 (for GTK texts and diagnostics).
std::string Utf8FromCp866(std::string_view cp866);
// UTF-8 to Windows-1251; false when a character has no 1251 code.
bool Cp1251FromUtf8(std::string_view utf8, std::string& out);

// One Unicode code point to its 866 / 1251 byte; -1 when there is none.
int UnicodeTo866(char32_t u);
int UnicodeTo1251(char32_t u);
char32_t Unicode866(unsigned char b);
char32_t Unicode1251(unsigned char b);
// The Windows-1251 byte a typed character arrives as, when code page 866 has that character
// too; -1 for a character the framework's texts cannot hold (it is not typed at all).
int TypedKeyByte(char32_t u);

// Decodes one UTF-8 character at s[i], advancing i; U+FFFD on a malformed sequence.
char32_t NextUtf8(std::string_view s, size_t& i);
void AppendUtf8(std::string& out, char32_t u);
