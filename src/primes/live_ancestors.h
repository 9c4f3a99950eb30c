// The nearest ancestor in a fixed tree that is still live, as vertices die.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "primes/prime_work.h"

inline constexpr uint32_t kNoVertex = UINT32_MAX;

/// Over a tree given by each vertex's parent (kNoVertex at a root), answers
/// "the nearest live ancestor of v, v itself included" while vertices are
/// marked dead one by one. The dead vertices below a live one form one set
/// of a union-find with union by size and path halving, labelled with that
/// live vertex; killing a vertex unites its set with its parent's. So n
/// kills and q questions cost O((n + q) α(n)) together (Tarjan 1975).
class LiveAncestors {
 public:
  /// All vertices live. `parent` must outlive this object.
  LiveAncestors(std::span<const uint32_t> parent, PrimeWork& work);

  /// The nearest live vertex on the path from v to its root, v included, or
  /// kNoVertex when every vertex of that path is dead.
  uint32_t nearest(uint32_t v) { return top_[find(v)]; }
  /// The nearest live proper ancestor of v, or kNoVertex.
  uint32_t nearest_above(uint32_t v) {
    return parent_[v] == kNoVertex ? kNoVertex : nearest(parent_[v]);
  }
  bool live(uint32_t v) { return nearest(v) == v; }
  /// Marks the live vertex v dead; returns its nearest live proper
  /// ancestor, or kNoVertex.
  uint32_t kill(uint32_t v);
  /// Makes every vertex live again, keeping the room.
  void reset();

 private:
  uint32_t find(uint32_t v);

  std::span<const uint32_t> parent_;
  std::vector<uint32_t> set_parent_;
  std::vector<uint32_t> set_size_;
  std::vector<uint32_t> top_;  // for a set's representative: its live vertex
  PrimeWork& work_;
};
