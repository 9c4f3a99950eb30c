// The search for minimal regions: it contracts the flowgraph from the inside
// out and builds the decomposition tree as it goes.
#pragma once

#include <cstdint>
#include <vector>

#include "primes/analysed_graph.h"
#include "primes/prime_shapes.h"
#include "primes/prime_tree.h"
#include "primes/prime_work.h"

/// A node of the tree as the search makes it: a P1 for an arc that became a
/// child, a sequence (its parts linked through ProtoTree::next_part), or a
/// prime with its blocks and arcs, unordered.
struct ProtoNode {
  PrimeNodeKind kind = PrimeNodeKind::kP1;
  RegionShape shape;
  uint32_t entry = 0, exit = 0;
  /// Sequences: the first and the last part. Primes: the blocks (entry
  /// first, exit last) and the arcs, as ranges of ProtoTree's lists.
  uint32_t first = 0, last = 0;
  uint32_t first_block = 0, block_count = 0, first_arc = 0, arc_count = 0;
};

/// An arc of a prime; `child` is the node nested on it when its tail is a
/// procedure node of the prime, else kNoVertex.
struct ProtoArc {
  uint32_t tail = 0, head = 0, child = 0;
};

struct ProtoTree {
  std::vector<ProtoNode> nodes;
  std::vector<uint32_t> blocks;
  std::vector<ProtoArc> arcs;
  std::vector<uint32_t> next_part;  ///< per node: the next part of its sequence, or kNoVertex
  uint32_t root = 0;
};

/// The decomposition tree of a flowgraph (Fenton & Whitty 1986).
///
/// Entries x are taken children first in the dominator tree D. For each,
/// the candidate exits are x's strict post-dominators, nearest first: those
/// that x dominates come first, each dominating the next, and give the
/// regions D(x) - D(y), each holding the one before; after them at most one
/// exit that x does not dominate gives the region D(x) (region_tests.h says
/// when each is a region). Every region found is minimal once the regions
/// inside it are contracted, each into one arc from its entry to its exit:
/// a prime, or two arcs in a row, which join a sequence. Contraction keeps
/// dominance, post-dominance and the arcs leaving each D(x) among the
/// vertices that remain, so tests made once on the whole graph stay valid.
///
/// The cost, summed over the run. A union-find over the post-dominator tree
/// gives each x's nearest strict post-dominator that is neither contracted
/// away nor dead. Each step of the walk from x either contracts a region
/// (at most n - 1 times: each removes a vertex), skips x's one arc (once
/// after each contraction, and once per entry), finds y dead (y fails the
/// re-entry test for x, and so for every later entry that could have y as
/// exit, all of them dominators of x: y leaves the union-find, once
/// per vertex) or stops (once per entry). Listing a region and its arcs
/// costs what the contraction removes: each vertex is listed once as
/// removed, each arc once before it is replaced by the region's one arc,
/// which is one of at most n - 1 new arcs. With the dominator trees and the
/// tests: O((n + m) α(n)) time, O(n + m) memory.
ProtoTree search_regions(const AnalysedGraph& g, PrimeWork& work);
