// Parsing of the command line: window, headless run with a key script, or help.
#include "main/command_line.h"

#include <charconv>
#include <cstdio>

namespace {
// The whole file; false when it cannot be opened or a read fails (a directory opens, but
// every read of it fails, and must not pass for an empty script).
bool ReadWholeFile(const std::string& path, std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  text.clear();
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool ParseSize(const std::string& s, int& w, int& h) {
  size_t x = s.find('x');
  if (x == std::string::npos) return false;
  auto num = [](const std::string& t, int& v) {
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return !t.empty() && ec == std::errc() && p == t.data() + t.size() && v > 0 && v <= 16384;
  };
  return num(s.substr(0, x), w) && num(s.substr(x + 1), h);
}
}  // namespace

std::string UsageText() {
  return std::string(
             "Usage: raskroy                 run in a window (needs a display)\n"
             "       raskroy --headless [--size WxH] [--keys SCRIPT | --keys-file FILE]\n"
             "                          [--screenshot OUT.png]\n"
             "       raskroy --help\n\n"
             "Headless runs keep the screen in memory and take the keys from a script.\n"
             "  --size WxH        client area in pixels (default 1024x768)\n"
             "  --keys SCRIPT     the key script itself\n"
             "  --keys-file FILE  read the key script from FILE\n"
             "  --screenshot OUT  save the screen as a PNG when the run ends\n\n") +
         KeyScriptSyntax;
}

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine cl;
  auto fail = [&](const std::string& why) {
    cl.action = CommandLine::Error;
    cl.error = why;
    return cl;
  };
  bool headless = false, haveKeys = false, haveSize = false, haveShot = false;
  std::string script;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      cl.action = CommandLine::Help;
      return cl;
    } else if (arg == "--headless") {
      headless = true;
    } else if (arg == "--size") {
      std::string v;
      if (haveSize) return fail("--size given twice");
      if (!value(v)) return fail("--size needs a value WxH");
      if (!ParseSize(v, cl.headless.width, cl.headless.height))
        return fail("bad --size '" + v + "': expected WxH with positive whole numbers");
      haveSize = true;
    } else if (arg == "--keys" || arg == "--keys-file") {
      std::string v;
      if (haveKeys) return fail("give only one of --keys and --keys-file");
      if (!value(v)) return fail(arg + " needs a value");
      if (arg == "--keys") {
        script = v;
      } else if (!ReadWholeFile(v, script)) {
        return fail("cannot read the key script file '" + v + "'");
      }
      haveKeys = true;
    } else if (arg == "--screenshot") {
      if (haveShot) return fail("--screenshot given twice");
      if (!value(cl.headless.screenshot) || cl.headless.screenshot.empty())
        return fail("--screenshot needs a file name");
      haveShot = true;
    } else {
      return fail("unknown option '" + arg + "' (see raskroy --help)");
    }
  }
  if (!headless) {
    if (haveKeys || haveSize || haveShot)
      return fail("--size, --keys, --keys-file and --screenshot need --headless");
    cl.action = CommandLine::Window;
    return cl;
  }
  std::string error;
  if (!ParseKeyScript(script, cl.headless.script, error)) return fail(error);
  cl.action = CommandLine::Headless;
  return cl;
}
