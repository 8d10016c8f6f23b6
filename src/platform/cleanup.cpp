// Exit and signal clean-up shared by every module that leaves files of its own behind.
#include "platform/cleanup.h"

#include <csignal>
#include <cstdlib>

namespace {
constexpr int MaxRemovers = 8;
void (*Removers[MaxRemovers])() = {};
volatile std::sig_atomic_t RemoverCount = 0;

const int CleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int SignalCount = sizeof CleanupSignals / sizeof CleanupSignals[0];
struct sigaction PreviousActions[SignalCount];
bool Installed = false;

void RunRemovers() {
  for (int k = 0; k < RemoverCount; ++k) Removers[k]();
}

void CleanupOnSignal(int sig) {
  RunRemovers();
  // Hand the signal on with the disposition it had before, so the process ends as it would.
  for (int k = 0; k < SignalCount; ++k)
    if (CleanupSignals[k] == sig) sigaction(sig, &PreviousActions[k], nullptr);
  raise(sig);
}

void Install() {
  if (Installed) return;
  Installed = true;
  atexit(RunRemovers);
  for (int k = 0; k < SignalCount; ++k) {
    struct sigaction action {};
    action.sa_handler = CleanupOnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(CleanupSignals[k], nullptr, &PreviousActions[k]);
    if (PreviousActions[k].sa_handler == SIG_IGN) continue;  // keep an ignored signal ignored
    sigaction(CleanupSignals[k], &action, nullptr);
  }
}
}  // namespace

void AddExitCleanup(void (*remove)()) {
  Install();
  for (int k = 0; k < RemoverCount; ++k)
    if (Removers[k] == remove) return;
  if (RemoverCount < MaxRemovers) {
    Removers[RemoverCount] = remove;
    RemoverCount = RemoverCount + 1;
  }
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }
