// What the region search asks of every vertex, computed once for the whole
// flowgraph from its arcs and its dominator tree.
#pragma once

#include <cstdint>
#include <vector>

#include "primes/analysed_graph.h"
#include "primes/dominators.h"
#include "primes/prime_work.h"

/// D(x) is the set of vertices that x dominates. An arc u -> v leaves D(x)
/// exactly when x lies on the dominator-tree path from u up to, but not
/// including, w = lca(u, v): the arc "covers" that path, which is empty when
/// u dominates v. Each field below is a minimum or a maximum over the arcs
/// covering a vertex; four sweeps compute them (the least and the greatest
/// tail, the re-entry depth, the least head), each taking the arcs in the
/// order of its key and painting the vertices of an arc's path that no
/// earlier arc painted. A union-find skips painted vertices, so each sweep
/// paints every vertex once: O((n + m) α(n)) with Tarjan's offline lowest
/// common ancestors (1979). Whether all arcs leaving D(x) share one head
/// takes two subtree sums besides: their count and their heads' preorder
/// numbers.
///
/// For an entry x and a candidate exit y that x dominates and that post-
/// dominates x, R = D(x) minus D(y) is a region (every arc into it enters
/// x, every arc out of it enters y) exactly when
///   every arc leaving D(x) has its tail in D(y):
///       pre(y) <= min_tail(x) and max_tail(x) < pre(y) + size(y), and
///   no arc from D(y) enters R except at x:  depth(x) > reentry(y).
/// For an exit that x does not dominate, the region is all of D(x), and it
/// is one exactly when sole_exit(x) names that exit.
struct RegionTests {
  /// The least and greatest preorder number of a tail of an arc leaving
  /// D(x); kNoVertex (least) and 0 (greatest) when no arc leaves.
  std::vector<uint32_t> min_tail, max_tail;
  /// The greatest depth(w) - [v = w] over the arcs u -> v leaving D(y),
  /// w = lca(u, v): an arc back into w itself is allowed for w as entry.
  /// -1 when no arc leaves D(y).
  std::vector<int32_t> reentry;
  /// The vertex that every arc leaving D(x) enters, when at least one
  /// leaves, they all enter one vertex (their heads' preorder numbers sum to
  /// their count times the least), and D(x) does not hold the stop;
  /// kNoVertex otherwise.
  std::vector<uint32_t> sole_exit;
};

RegionTests region_tests(const AnalysedGraph& g, const ArcLists& predecessors,
                         const std::vector<uint32_t>& arc_of_predecessor, const DominatorTree& d,
                         PrimeWork& work);
