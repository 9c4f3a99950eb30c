// Shaping the process's heap for one large run of an executable.
#pragma once

#include "memory/run_memory.h"

/// Keeps large blocks on the heap, so that memory a run frees (a grown list's
/// old block) is reused instead of faulted in anew, and, unless the run sets
/// nothing aside, grows the heap in one step offered to the kernel for huge
/// pages, so that a large run does not pay a small-page fault for every 4 KiB
/// it touches. For executables only: it shapes the whole process's heap.
void prepare_process_heap(const RunMemory& memory);
