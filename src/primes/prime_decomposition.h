// The theory's unique prime decomposition of a flow graph (Fenton & Whitty,
// "Axiomatic approach to software metrication through program decomposition",
// Computer Journal 29(4), 1986), with what makes it unstructured.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "io/graph_data.h"
#include "primes/analysed_graph.h"
#include "primes/cause.h"
#include "primes/compound_conditions.h"
#include "primes/prime_tree.h"

struct PrimeOptions {
  /// Fold chains of decisions that share their targets into one decision
  /// first (compound_conditions.h); false decomposes the graph as it is.
  bool fold_conditions = true;
};

/// A complete result: views read it and never compute.
struct PrimeDecomposition {
  AnalysedGraph graph;                        ///< what was decomposed
  std::vector<PrimeNode> nodes;               ///< the tree, every child before its parent
  uint32_t root = 0;                          ///< the last node
  std::vector<PrimeNote> notes;               ///< what the input rules changed
  std::vector<CompoundCondition> conditions;  ///< the chains folded, in block order
  std::vector<Cause> causes;  ///< for each unnamed prime, in node order, at least one
  /// ev = 1 + Σ (v(p) - 1) over the primes p not reduced: McCabe's
  /// essential complexity, v after his reduction. 1 exactly when the graph
  /// is structured, never above `cyclomatic`.
  int64_t essential = 1;
  /// v of the analysed flowgraph; it differs from the input's when arcs
  /// were merged or added, or conditions folded.
  int64_t cyclomatic = 1;
  /// k (blocks, entry and exit included) of the largest unnamed prime; 0
  /// when every prime is named.
  uint32_t largest_unnamed = 0;
  /// Steps the decomposition took, in builds that count them (prime_work.h).
  uint64_t work = 0;

  // The lists that nodes and causes name by range; read them through the
  // accessors below.
  std::vector<uint32_t> part_list;          ///< node ids: sequences' parts
  std::vector<uint32_t> block_list;         ///< analysed vertices: primes' blocks
  std::vector<PrimeArc> arc_list;           ///< primes' arcs
  std::vector<PrimeSlot> slot_list;         ///< primes' slots
  std::vector<uint32_t> printed_list;       ///< node ids: what each prime's text lists
  std::vector<uint32_t> cause_vertex_list;  ///< analysed vertices named by causes
  std::vector<PrimeArc> cause_arc_list;     ///< arcs named by causes

  std::span<const uint32_t> parts(const PrimeNode& n) const {
    return {part_list.data() + n.first_part, n.part_count};
  }
  std::span<const uint32_t> blocks(const PrimeNode& n) const {
    return {block_list.data() + n.first_block, n.kind == PrimeNodeKind::kPrime ? n.nodes : 0};
  }
  std::span<const PrimeArc> arcs(const PrimeNode& n) const {
    return {arc_list.data() + n.first_arc, n.kind == PrimeNodeKind::kPrime ? n.arcs : 0};
  }
  std::span<const PrimeSlot> slots(const PrimeNode& n) const {
    return {slot_list.data() + n.first_slot, n.slot_count};
  }
  std::span<const uint32_t> printed(const PrimeNode& n) const {
    return {printed_list.data() + n.first_printed, n.printed_count};
  }
  std::span<const uint32_t> vertices(const Cause& c) const {
    return {cause_vertex_list.data() + c.first_vertex, c.vertex_count};
  }
  std::span<const PrimeArc> arcs(const Cause& c) const {
    return {cause_arc_list.data() + c.first_arc, c.arc_count};
  }

  bool structured() const { return essential == 1; }
  /// Every prime of the tree has a name.
  bool named() const { return largest_unnamed == 0; }
};

/// Decomposes any graph of 1..n blocks whose entry is block 1 (n >= 1).
/// O((n + m) α(n)) time and O(n + m) memory on every input, summed over
/// its steps, each of which says why beside its code: the input rules and
/// the folding (linear passes), the two dominator trees (Lengauer-Tarjan),
/// the region tests (four painting sweeps and two subtree sums), the search
/// (every step removes a vertex, an exit or an entry), the layout, the text
/// order (one lexicographic sort per depth) and the causes (linear in each
/// prime). Debug and fuzz builds count the steps into `work`.
PrimeDecomposition decompose_primes(const GraphData& input, const PrimeOptions& options = {});
