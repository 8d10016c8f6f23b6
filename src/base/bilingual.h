// The interface language and the language part of a bilingual text ("Русский;English;Polski").
#pragma once

#include <cstddef>
#include <string>

// 0 Russian, 1 English, 2 Polish; 3 shows part 0 (Ctrl-K cycles 0 -> 1 -> 2 -> 3 -> 1 ...).
extern int TextLanguage;

// Part number TextLanguage of the ';'-separated text; part 0 when that part is missing or
// empty. The result is cut to maxLength characters.
std::string LanguagePart(const std::string& text, size_t maxLength = std::string::npos);

// Part number `part` of the text, empty when missing (no fallback, no cut).
std::string TextPart(const std::string& text, int part);

// A name (a file name, say) put into a bilingual text as it stands: its ';' does not start
// another language part. The parts above take the marks out again.
std::string LiteralText(const std::string& name);

// Advances TextLanguage by one, wrapping from 3 back to 1.
void NextTextLanguage();

void InitBilingual();  // TextLanguage := 0
