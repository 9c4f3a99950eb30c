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
  /// most. About forty passes over the vertices and arcs (the input rules,
  /// the folding, two dominator trees, the common ancestors, four painting
  /// sweeps, the region search, the tree's layout, the text order, the
  /// causes with their own dominator trees and loops) each count a few
  /// steps per vertex and arc, and the union-finds' links stay within a
  /// small multiple of their operations for every graph memory holds
  /// (α(n) <= 4). Measured: at most 96 steps per vertex and arc on 300,000
  /// random graphs of up to 20 blocks, at most 83 on every adversarial
  /// family at 65535 vertices.
  static uint64_t bound(uint64_t n, uint64_t m) { return 160 * (n + m + 1); }

 private:
  uint64_t steps_ = 0;
};
