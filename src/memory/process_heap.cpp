#include "memory/process_heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "memory/arena.h"

namespace {

// A run of tens of thousands of vertices touches tens of megabytes once
// each, and a small-page fault costs microseconds, so page faults could take
// as long as the work. The heap therefore grows in one step of this size, and
// that range is offered to the kernel for huge pages.
constexpr size_t kHeapStep = 64 << 20;
constexpr size_t kBlockHeader = 16;

// Held for the process. Volatile, since a block that is never read would
// otherwise be optimised away, and the run's first blocks would take the
// small pages below the boundary instead.
void* volatile g_below_boundary = nullptr;

}  // namespace

void prepare_process_heap(const RunMemory& memory) {
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  // Under a memory limit the step would hold space that the graph's own
  // mappings may need: the heap is left to grow as it goes.
  if (!memory.sets_aside()) return;
  // A block of the whole step makes the heap grow now. malloc writes only
  // at the ends of the grown range, so the pages in between stay untouched
  // until the advice has been given: a page touched before would keep its
  // whole huge-page range in small pages.
  void* probe = std::malloc(kHeapStep);
  const auto begin = reinterpret_cast<uintptr_t>(probe);
  const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
  std::free(probe);
  // Without room to grow, malloc maps the block elsewhere instead, and the
  // heap is left as it is.
  if (probe == nullptr || begin > end || end - begin > 2 * kHeapStep) return;
  const uintptr_t aligned = (begin + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
  if (end <= aligned) return;
  madvise(reinterpret_cast<void*>(aligned), end - aligned, MADV_HUGEPAGE);
  // The heap below the first huge-page boundary can only have small pages:
  // a block that is never touched takes it, so that the run's memory starts
  // on the boundary. It stays for the process, like the heap itself.
  if (aligned - begin > kBlockHeader)
    g_below_boundary = std::malloc(aligned - begin - kBlockHeader);
}
