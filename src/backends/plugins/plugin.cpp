// Finding and loading the backend plugins.
#include "backends/plugins/plugin.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <vector>

namespace {
// The folder of the running program, with a trailing slash.
std::string ProgramFolder() {
  char path[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "./";
  const std::string exe(path, size_t(n));
  // Without a slash, npos + 1 wraps to 0 and the result is empty.
  return exe.substr(0, exe.rfind('/') + 1);
}
}  // namespace

void* PluginEntry(const char* file, const char* symbol, std::string& error) {
  const std::string folder = ProgramFolder();
  const std::vector<std::string> places = {folder, folder + "../lib/raskroy/",
                                           RASKROY_BUILD_DIR "/"};
  error.clear();
  for (const std::string& place : places) {
    const std::string path = place + file;
    // Only an absent file moves the search on; one that exists but fails to load ends it, so its
    // own error is reported.
    if (access(path.c_str(), F_OK) != 0) continue;
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      error = dlerror();
      return nullptr;
    }
    // The library stays open, because the returned entry points into it.
    if (void* entry = dlsym(library, symbol)) return entry;
    error = path + ": no " + symbol;
    return nullptr;
  }
  error = std::string(file) + " is not beside the program nor in ../lib/raskroy";
  return nullptr;
}
