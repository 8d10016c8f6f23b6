// Removal of a run's own files whatever way the process ends: at exit and on the signals
// that end it (SIGINT, SIGTERM, SIGHUP, SIGQUIT).
#pragma once

// Adds a remover; it runs at exit and from the signal handler, so it may only use
// async-signal-safe calls (unlink, rmdir on prepared paths). Adding the same one again does
// nothing. The handlers are installed on the first call; a signal the process ignores stays
// ignored, and after the removers a signal ends the process as it would have without them.
void AddExitCleanup(void (*remove)());

// A write beyond the file-size limit fails with EFBIG instead of ending the process.
void IgnoreFileSizeSignal();
