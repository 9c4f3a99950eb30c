/*
 * Asks for the soft address-space and data-size limits, and turns the answer into how many arcs a
 * run reserves.
 */
#include "memory/run_memory.h"

#include <sys/resource.h>

#include <algorithm>

RunMemory RunMemory::probe() {
  rlimit limit{};
  for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
    if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) return RunMemory(true);
  }
  return RunMemory(false);
}

size_t RunMemory::arc_room(uint64_t input_bytes) const {
  if (limited_) return 0;
  // An arc takes at least four bytes ("1 2" and a separator).
  constexpr uint64_t kMostArcs = uint64_t{16} << 20;
  // 400 bytes give room for 100 arcs; from 64 MiB up the cap of 16,777,216 holds.
  return static_cast<size_t>(std::min(input_bytes / 4, kMostArcs));
}
