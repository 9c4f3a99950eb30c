// Counting the list entries that contractions and removals touch, to check
// that a whole run's work stays linear in its graph.
#pragma once

#include <cstdint>

#if defined(ISOMORFISMO_COUNT_WORK)
inline constexpr bool kCountsStoreWork = true;
#else
inline constexpr bool kCountsStoreWork = false;
#endif

/// Entries touched since the last reset: read, skipped as holes, moved or
/// erased by detaching, handing on, compacting, walking predecessors and case
/// tests. Counted in debug and fuzz builds only; 0 otherwise.
class StoreWork {
 public:
  static void count(uint64_t entries) {
    if constexpr (kCountsStoreWork) touched_ += entries;
  }
  static uint64_t touched() { return touched_; }
  static void reset() { touched_ = 0; }

  /// What a run may touch at most for a graph of n vertices and m arcs:
  /// every entry is made once and erased once, each erasure leaves a hole
  /// that a compaction moves past at most twice and a scan skips at most
  /// once, a walk reads a predecessor list once before it is erased, and a
  /// case test reads each branch at most twice before its contraction. So
  /// a small multiple of the 2m entries, plus a few steps per vertex.
  static uint64_t bound(uint64_t n, uint64_t m) { return 16 * (n + m + 1); }

 private:
  static inline uint64_t touched_ = 0;  // the run has one thread
};
