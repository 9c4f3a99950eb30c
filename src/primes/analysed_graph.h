// The flowgraph that the prime decomposition takes apart, and the rules that
// make one from any input graph.
#pragma once

#include <cstdint>
#include <vector>

#include "io/graph_data.h"
#include "primes/arc_lists.h"
#include "primes/prime_work.h"

/// What a vertex of the analysed flowgraph stands for.
enum class VertexSource : uint8_t {
  kBlock,      ///< an input block, as it is
  kBody,       ///< the body half of a block with an arc to itself: it takes every
               ///< arc into the block, the arc to itself too, and leads to the
               ///< test; or the first half of a decision that enters a loop that
               ///< never exits, which takes every arc in and leads to the second
               ///< half and to the stop (a `while (true)` around the loop)
  kTest,       ///< the test half of a block with an arc to itself: it keeps the
               ///< block's out-arcs; or the second half of such a decision
  kCondition,  ///< a folded compound condition: a chain of decisions that became one
  kEnd,        ///< the fresh end "(end)" that several blocks without successors feed
};

/// Where a vertex of the analysed flowgraph comes from.
struct VertexOrigin {
  VertexSource source = VertexSource::kBlock;
  /// The input block (1-based): the block itself, the block split in two,
  /// or a folded condition's first block. 0 for the fresh end.
  uint32_t block = 0;
  /// For kCondition, the condition's index in PrimeDecomposition::conditions.
  uint32_t condition = 0;
};

/// The flowgraph actually decomposed, after the input rules (and the folding
/// of compound conditions, when asked for): vertices 0..n-1, the start is
/// vertex 0 (input block 1, or its body half), the stop has no successors,
/// every vertex lies on a path from the start to the stop, and no arc is
/// repeated or leads from a vertex to itself. Vertices are numbered in block
/// order: by input block, a body before its test, a folded condition where
/// its first block was, the fresh end last.
struct AnalysedGraph {
  ArcLists successors;                ///< each vertex's out-arcs, in input order
  std::vector<VertexOrigin> origins;  ///< one per vertex
  uint32_t start = 0;
  uint32_t stop = 0;

  uint32_t vertex_count() const { return successors.vertex_count(); }
  size_t arc_count() const { return successors.arc_count(); }
  /// v = a - n + 2, McCabe's cyclomatic number of this flowgraph.
  int64_t cyclomatic() const {
    return static_cast<int64_t>(arc_count()) - static_cast<int64_t>(vertex_count()) + 2;
  }
};

/// What an input rule changed, with the input blocks (1-based) involved.
enum class NoteKind : uint8_t {
  /// `vertices`: the blocks that no path from block 1 reaches, dropped.
  kUnreachableDropped,
  /// `vertices`: the blocks with an arc to themselves, each split into a
  /// body, which takes every arc into the block, and a test, which keeps
  /// the block's out-arcs; the body leads to the test.
  kSelfArcSplit,
  /// `arcs`: each arc that the input gives more than once, once, in input
  /// order; every such arc is one transfer of control and became one arc.
  kRepeatedArcsMerged,
  /// `vertices`: the blocks without successors, which now lead to the
  /// fresh end "(end)", the stop.
  kSinksJoined,
  /// `vertices`: {1}, a start without successors, which now leads to the
  /// fresh end "(end)".
  kStartWithoutSuccessors,
  /// One note per loop that no arc leaves and that reaches no block without
  /// successors: `vertices` are its blocks, its entry first (the start if
  /// the loop holds it, else the first block in block order that an arc
  /// from outside enters), and `arcs` holds the arc added from the entry to
  /// the stop, whose head is the stop's block or 0 for the fresh end. When
  /// the entry is a decision, it is split in two first, as a block with an
  /// arc to itself is, and the arc leaves from its first half: the loop
  /// reads as `while (true)` around the decision, not as a decision of
  /// three ways.
  kClosedLoopOpened,
};

struct PrimeNote {
  NoteKind kind;
  std::vector<uint32_t> vertices;
  std::vector<Arc> arcs;
};

/// Applies the input rules to a graph of 1..n blocks whose entry is block 1:
/// unreachable blocks are dropped, a block with an arc to itself is split,
/// repeated arcs are merged, several blocks without successors (or a start
/// without any) feed a fresh end, and each loop that never exits gets one
/// arc from its entry (the first half of it, when it is a decision) to the
/// stop. Every input gives a flowgraph; every rule
/// that changed the graph appends a note, in the order above. O(n + m): a
/// few passes over the blocks and arcs, and Tarjan's strong components.
AnalysedGraph apply_input_rules(const GraphData& input, std::vector<PrimeNote>& notes,
                                PrimeWork& work);
