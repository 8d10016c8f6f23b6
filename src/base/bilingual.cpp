// The interface language and the language-part rule of bilingual texts.
#include "base/bilingual.h"

int TextLanguage = 0;

std::string TextPart(const std::string& text, int part) {
  if (part < 0) return std::string();
  size_t start = 0;
  for (int i = 0; i < part; ++i) {
    size_t semi = text.find(';', start);
    if (semi == std::string::npos) return std::string();
    start = semi + 1;
  }
  size_t end = text.find(';', start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string LanguagePart(const std::string& text, size_t maxLength) {
  std::string part = TextPart(text, TextLanguage);
  if (part.empty()) part = TextPart(text, 0);
  if (part.size() > maxLength) part.resize(maxLength);
  return part;
}

void NextTextLanguage() {
  ++TextLanguage;
  if (TextLanguage > 3) TextLanguage = 1;
}

void InitBilingual() { TextLanguage = 0; }
