// Counting a run's work, to check that a whole run stays linear in its graph:
// the list entries that the store touches and the steps that comparing texts
// takes.
#pragma once

#include <cstdint>

#if defined(ISOMORFISMO_COUNT_WORK)
inline constexpr bool kCountsRunWork = true;
#else
inline constexpr bool kCountsRunWork = false;
#endif

/// Work done since the last reset: list entries read, skipped as holes,
/// moved or erased by detaching, handing on, compacting, walking
/// predecessors and case tests; and the steps of text comparisons that read
/// pieces (a run of bytes compared, a piece opened or closed). Counted in
/// debug and fuzz builds only; 0 otherwise.
class RunWork {
 public:
  static void count(uint64_t steps) {
    if constexpr (kCountsRunWork) done_ += steps;
  }
  static uint64_t done() { return done_; }
  static void reset() { done_ = 0; }

  /// What a run may do at most for a graph of n vertices and m arcs: every
  /// entry is made once and erased once, each erasure leaves a hole that a
  /// compaction moves past at most twice and a scan skips at most once, a
  /// walk reads a predecessor list once before it is erased, a case test
  /// reads each branch at most twice before its contraction; a comparison
  /// reads the pieces of two labels up to their first difference once for
  /// each pair of texts that are not known to be equal or ordered, and texts
  /// found equal are never read again. So a small multiple of the 2m entries
  /// and the n labels, plus a few steps per vertex.
  static uint64_t bound(uint64_t n, uint64_t m) { return 16 * (n + m + 1); }

 private:
  // One counter for the process, in the builds that check it only; a run has
  // one thread, and the fuzz target and tests reset it before every run.
  static inline uint64_t done_ = 0;
};
