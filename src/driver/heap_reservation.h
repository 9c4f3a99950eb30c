// Setting the heap aside in huge pages before a run of the executable.
#pragma once

/// Grows the heap in one step and offers it to the kernel for huge pages, so
/// that a large run does not pay a small-page fault for every 4 KiB it
/// touches. Does nothing under a memory limit, or where the heap cannot grow
/// in place. For the executable only: it shapes the whole process's heap.
void reserve_heap_in_huge_pages();
