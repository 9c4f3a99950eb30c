// Counting the steps of one prime decomposition, to check that its work
// stays linear in its graph.
#pragma once

#include <cstdint>

#if defined(ISOMORFISMO_COUNT_WORK)
inline constexpr bool kCountsPrimeWork = true;
#else
inline constexpr bool kCountsPrimeWork = false;
#endif

/// The steps a decomposition takes: arcs and vertices read by each pass,
/// links followed by the union-finds, vertices painted, regions listed,
/// symbols sorted. Counted in debug and fuzz builds only; 0 otherwise. Each
/// decomposition owns its counter.
class PrimeWork {
 public:
  void add(uint64_t steps) {
    if constexpr (kCountsPrimeWork) steps_ += steps;
  }
  uint64_t steps() const { return steps_; }

  /// What a decomposition of a graph of n vertices and m arcs may take at
  /// most: a fixed number of passes over the vertices and arcs (the input
  /// rules, two dominator trees, the lowest common ancestors, three painting
  /// sweeps, the region search, the tree, the text order and the causes),
  /// each arc and vertex read a bounded number of times by each, and the
  /// union-finds' links, which stay within a small multiple of their
  /// operations for every graph that memory holds (α(n) ≤ 4).
  static uint64_t bound(uint64_t n, uint64_t m) { return 400 * (n + m + 1); }

 private:
  uint64_t steps_ = 0;
};
