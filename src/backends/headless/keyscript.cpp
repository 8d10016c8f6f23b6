// Parser of the headless key script.
#include "backends/headless/keyscript.h"

#include <cctype>
#include <charconv>
#include <map>

#include "base/encoding.h"
#include "platform/keys.h"

// Turns script text into a list of ScriptItem in one pass from left to right. ParseKeyScript
// handles plain characters and line breaks itself and passes the inside of a brace pair to
// ParseSpecial, which splits it into words and chooses the item's kind from the first one, with
// the NamedKeys table consulted last. The first error stops the pass with a message in error, and
// the items read before it stay in the vector. The calls share no state except that constant
// table.
const char* const KeyScriptSyntax =
    "Key script: plain characters are typed as themselves (UTF-8; Cyrillic letters arrive as\n"
    "a Russian keyboard sends them). Special keys in braces:\n"
    "  {Enter} {Esc} {Tab} {Backspace} {Delete} {Left} {Right} {Up} {Down} {PgUp} {PgDn}\n"
    "  {Home} {End} {Ctrl-X} (X a letter) {Ctrl-Left} {Ctrl-Right} {Ctrl-Up} {Ctrl-Down}\n"
    "  {Ctrl-Home} {Ctrl-End} {Shift-Left} {Shift-Right} {Shift-Up} {Shift-Down}\n"
    "  {Click X Y} {RClick X Y} {MClick} {Move X Y} {WheelUp} {WheelDown}\n"
    "  {Shot FILE.png}  screenshot when the program next waits for a key\n"
    "  {Early}          the next key is already waiting at the next poll (interrupts a redraw)\n"
    "  {Menu N}         window-menu command N (101 New, 102 Open, 103 Save, 104 Exit,\n"
    "                   105 Print, 301-305 help) as if chosen from the menu bar; Print\n"
    "                   prints on the default printer, without the window's dialog\n"
    "  {{               a literal '{'\n"
    "A Yes/No question of the window takes the next key (y, Y or {Enter} is Yes; {Esc}\n"
    "cancels the \"Save file?\" question, asked when the inputs have unsaved changes); a file\n"
    "dialog takes the text typed up to {Enter} as the chosen path ({Esc} cancels), with the\n"
    "drawing extension added to a name without one; Save asks before replacing a file (the\n"
    "next key answers; No returns to the dialog), Open takes only an existing file.\n"
    "Line breaks in the script are ignored. One key is fed each time the program waits for a\n"
    "key; when the script is used up the run ends as a confirmed close of the window would.\n";

namespace {
// The zero byte is built with a count because a literal "\0" would convert to an empty string. The
// result is two bytes long, so its length must come from size(), not from a terminating zero.
std::string Extended(int code) { return std::string(1, '\0') + char(code); }

const std::map<std::string, std::string>& NamedKeys() {
  // Built on the first call and kept, so the returned reference and its iterators stay usable
  // afterwards. Names match by exact case: {enter} is an unknown key.
  static const std::map<std::string, std::string> keys = {
      {"Enter", "\r"},
      {"Esc", "\x1b"},
      {"Tab", "\t"},
      {"Backspace", "\b"},
      {"Delete", Extended(ExtDelete)},
      {"Left", Extended(ExtLeft)},
      {"Right", Extended(ExtRight)},
      {"Up", Extended(ExtUp)},
      {"Down", Extended(ExtDown)},
      {"PgUp", Extended(ExtPgUp)},
      {"PgDn", Extended(ExtPgDn)},
      {"Home", Extended(ExtHome)},
      {"End", Extended(ExtEnd)},
      {"Ctrl-Left", Extended(ExtCtrlLeft)},
      {"Ctrl-Right", Extended(ExtCtrlRight)},
      {"Ctrl-Up", Extended(ExtCtrlUp)},
      {"Ctrl-Down", Extended(ExtCtrlDown)},
      {"Ctrl-Home", Extended(ExtCtrlHome)},
      {"Ctrl-End", Extended(ExtCtrlEnd)},
      {"Shift-Left", Extended(ExtShiftLeft)},
      {"Shift-Right", Extended(ExtShiftRight)},
      {"Shift-Up", Extended(ExtShiftUp)},
      {"Shift-Down", Extended(ExtShiftDown)},
  };
  return keys;
}

// The whole word must be a number: "12px" fails because parsing stops before its end, and so does
// a value too large for int. A leading minus is accepted, so callers check the sign themselves.
bool ParseInt(std::string_view s, int& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

// Splits at spaces only, and runs of them count as one: "Click 10  20" gives three words. The
// words are views into the script text and must not outlive it.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> w;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ' ') ++j;
    // Trailing spaces leave j equal to i, and no empty word is added for them.
    if (j > i) w.push_back(s.substr(i, j - i));
    i = j;
  }
  return w;
}

bool ParseSpecial(std::string_view body, ScriptItem& item, std::string& error) {
  // Returns false so that each failure below can set the message and leave in one statement.
  auto bad = [&](const std::string& why) {
    error = "key script: " + why + " in {" + std::string(body) + "}";
    return false;
  };
  const auto words = Words(body);
  if (words.empty()) return bad("empty key name");
  const std::string name(words[0]);
  if (name == "Shot") {
    // The file name is the rest of the body, not words[1], so it may contain spaces: "Shot my
    // page.png" gives "my page.png". The search finds the command word itself, since only spaces
    // can stand before it.
    std::string_view rest = body.substr(body.find("Shot") + 4);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
    if (rest.empty()) return bad("missing file name");
    item.kind = ScriptItem::Shot;
    item.text = std::string(rest);
    return true;
  }
  auto noArgs = [&](ScriptItem::Kind k) {
    if (words.size() != 1) return bad("unexpected arguments");
    item.kind = k;
    return true;
  };
  if (name == "MClick") return noArgs(ScriptItem::MClick);
  if (name == "WheelUp") return noArgs(ScriptItem::WheelUp);
  if (name == "WheelDown") return noArgs(ScriptItem::WheelDown);
  if (name == "Early") return noArgs(ScriptItem::Early);
  if (name == "Click" || name == "RClick" || name == "Move") {
    // Zero is a valid coordinate and negatives are refused; there is no upper limit here. A
    // failure may leave x or y already written, which is harmless because the caller then drops
    // the item.
    if (words.size() != 3 || !ParseInt(words[1], item.x) || !ParseInt(words[2], item.y) ||
        item.x < 0 || item.y < 0)
      return bad("expected two pixel coordinates");
    item.kind = name == "Click" ? ScriptItem::Click
                : name == "RClick" ? ScriptItem::RClick
                                   : ScriptItem::Move;
    return true;
  }
  if (name == "Menu") {
    if (words.size() != 2 || !ParseInt(words[1], item.number) || item.number <= 0)
      return bad("expected a command number");
    item.kind = ScriptItem::Menu;
    return true;
  }
  if (words.size() != 1) return bad("unknown key");
  // Exactly six characters means one letter after "Ctrl-"; longer names such as Ctrl-Left go on to
  // the table.
  if (name.size() == 6 && name.compare(0, 5, "Ctrl-") == 0 &&
      std::isalpha(static_cast<unsigned char>(name[5]))) {
    item.kind = ScriptItem::Key;
    // Either case gives the control code 1 to 26: for 'c', 67 - 65 + 1 = 3. Ctrl-M thus has the
    // same byte, 13, as {Enter}.
    item.bytes = std::string(1, char(std::toupper(static_cast<unsigned char>(name[5])) - 'A' + 1));
    return true;
  }
  auto it = NamedKeys().find(name);
  if (it == NamedKeys().end()) return bad("unknown key");
  // The kind differs from Key even where the bytes are equal, so {Enter} can be told from
  // {Ctrl-M}.
  item.kind = ScriptItem::Special;
  item.bytes = it->second;
  return true;
}
}  // namespace

bool ParseKeyScript(std::string_view script, std::vector<ScriptItem>& items, std::string& error) {
  items.clear();
  for (size_t i = 0; i < script.size();) {
    if (script[i] == '{') {
      // Tested before the search for '}', so "{{Enter}" types a brace and then the six characters
      // "Enter}".
      if (i + 1 < script.size() && script[i + 1] == '{') {
        ScriptItem item;
        item.bytes = item.text = "{";
        items.push_back(item);
        i += 2;
        continue;
      }
      size_t close = script.find('}', i);
      if (close == std::string_view::npos) {
        // Positions in messages count bytes from 1, so a Cyrillic letter before the error counts
        // as two.
        error = "key script: '{' at position " + std::to_string(i + 1) + " is never closed";
        return false;
      }
      ScriptItem item;
      if (!ParseSpecial(script.substr(i + 1, close - i - 1), item, error)) return false;
      items.push_back(item);
      i = close + 1;
      continue;
    }
    if (script[i] == '\n' || script[i] == '\r') {  // line breaks of a script file
      ++i;
      continue;
    }
    // NextUtf8 moves i past the character, so its start is kept for the message and for the text.
    size_t start = i;
    char32_t u = NextUtf8(script, i);
    int b = UnicodeTo1251(u);
    // Code 0 is refused along with unmappable characters, since a leading zero byte marks an
    // extended key.
    if (u == 0xFFFD || b < 0 || b == 0) {
      error = "key script: the character at position " + std::to_string(start + 1) +
              " cannot be typed";
      return false;
    }
    ScriptItem item;
    // A character code page 866 lacks is a key the program never receives (nothing is
    // typed), as from the window; file dialogs still take it as text.
    if (TypedKeyByte(u) > 0) item.bytes = std::string(1, char(b));
    // The text keeps the script's own UTF-8 bytes, so a Cyrillic letter has two bytes here but at
    // most one in item.bytes.
    item.text = std::string(script.substr(start, i - start));
    items.push_back(item);
  }
  return true;
}
