/*
 * Hands every caller the same mutex, built on the first call.
 */
#include "python/module/WorkspaceLock.h"

std::mutex& WorkspaceMutex() {
  static std::mutex mutex;
  return mutex;
}
