// The interface language and the language-part rule of bilingual texts.
#include "base/bilingual.h"

int TextLanguage = 0;

namespace {
// Marks the byte after it as a character of the text, never a separator.
constexpr char LiteralMark = '\x1F';
}  // namespace

std::string TextPart(const std::string& text, int part) {
  if (part < 0) return std::string();
  std::string out;
  int current = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == LiteralMark && i + 1 < text.size()) {
      c = text[++i];
    } else if (c == ';') {
      if (++current > part) break;
      continue;
    }
    if (current == part) out += c;
  }
  return current >= part ? out : std::string();
}

std::string LiteralText(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c == ';' || c == LiteralMark) out += LiteralMark;
    out += c;
  }
  return out;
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
