/*
 * Holds one process-wide fault that a scope arms and disarms, and answers a file operation with
 * the errno to fake, or 0. A mutex guards the fault and its counter; the atomic flag lets unarmed
 * calls skip the lock.
 */
#include "platform/files/file_faults.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace dm {
namespace {

std::atomic<bool> gArmed{false};
std::mutex gMutex;
FileFault gFault;
int gInjected = 0;

}  // namespace

ScopedFileFault::ScopedFileFault(FileFault fault) {
  std::lock_guard lock(gMutex);
  gFault = std::move(fault);
  gInjected = 0;
  gArmed.store(true, std::memory_order_relaxed);
}

ScopedFileFault::~ScopedFileFault() {
  std::lock_guard lock(gMutex);
  gArmed.store(false, std::memory_order_relaxed);
}

int ScopedFileFault::Injected() const {
  std::lock_guard lock(gMutex);
  return gInjected;
}

int InjectedFileError(FileOperation operation, const char* path) {
  if (!gArmed.load(std::memory_order_relaxed)) return 0;
  std::lock_guard lock(gMutex);
  // Checked again under the lock: the scope may have ended since the first look.
  if (!gArmed.load(std::memory_order_relaxed) || gFault.operation != operation || gFault.times == 0) return 0;
  if (!gFault.pathContains.empty() && std::strstr(path, gFault.pathContains.c_str()) == nullptr) return 0;
  // With times = 2 two matching calls fail, then 0 stops at the check above; -1 is not counted
  // down.
  if (gFault.times > 0) --gFault.times;
  ++gInjected;
  return gFault.errorNumber;
}

}  // namespace dm
