// Dominator trees, by Lengauer and Tarjan's algorithm with balanced path
// compression (TOPLAS 1979): O(m α(m, n)).
#pragma once

#include <cstdint>
#include <vector>

#include "primes/arc_lists.h"
#include "primes/prime_work.h"

/// The immediate dominator of every vertex of a graph whose every vertex
/// the root reaches: idom[root] is kNoVertex (live_ancestors.h's none).
/// `successors` and `predecessors` list the same arcs from either end; for
/// post-dominators pass them swapped and the stop as the root.
std::vector<uint32_t> immediate_dominators(const ArcLists& successors, const ArcLists& predecessors,
                                           uint32_t root, PrimeWork& work);

/// A dominator tree laid out for the region tests: each vertex's parent,
/// depth, number in a preorder walk, and the size of its subtree, so that
/// "u dominates v" is pre[u] <= pre[v] < pre[u] + size[u].
struct DominatorTree {
  std::vector<uint32_t> parent;  ///< kNoVertex at the root
  std::vector<uint32_t> depth;   ///< 0 at the root
  std::vector<uint32_t> pre;     ///< preorder, children in vertex order
  std::vector<uint32_t> size;    ///< vertices of the subtree, the vertex too
  std::vector<uint32_t> by_pre;  ///< the vertex with each preorder number
  ArcLists children;             ///< in vertex order

  bool dominates(uint32_t u, uint32_t v) const {
    return pre[u] <= pre[v] && pre[v] < pre[u] + size[u];
  }
};

/// Lays out the tree that `parent` (from immediate_dominators) gives.
DominatorTree dominator_tree(std::vector<uint32_t> parent, uint32_t root, PrimeWork& work);
