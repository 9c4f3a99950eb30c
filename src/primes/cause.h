// Why a prime is unstructured, in the words a programmer uses for it.
#pragma once

#include <cstdint>
#include <string_view>

#include "primes/prime_tree.h"

/// What makes an unnamed prime unstructured, found from its shape. Loops
/// are its strongly connected parts, and those inside each once its arcs
/// back to its head are gone; a loop's entries are the blocks that an arc
/// from outside enters (or the prime's entry), its exits the arcs that
/// leave it, its head the entry when there is one.
enum class CauseKind : uint8_t {
  /// A loop with one exit, which leaves neither from its head nor from a
  /// block that leads back to the head, or from a block that also has more
  /// than one way on in the loop: left from the middle (`break`).
  /// vertices: the head, the exit's tail; arcs: the exit.
  kLoopExitedFromMiddle,
  /// A loop left by several arcs (`break`, a `return` in a loop).
  /// vertices: the head (when the loop has one), then the exits' tails in
  /// block order; arcs: the exits.
  kLoopWithSeveralExits,
  /// A loop entered past its head, where its head is the one entry that
  /// also leaves the loop, as a loop's test does (`goto` into a loop).
  /// vertices: the head, then the other entries; arcs: those entering them.
  kJumpIntoLoop,
  /// A loop entered at several blocks none of which stands out as its head.
  /// vertices: the entries; arcs: every arc entering the loop.
  kLoopWithSeveralEntries,
  /// The branches of a decision meet at a join, but a branch leaves first
  /// for where the join itself leads (`return`, `goto`, `continue`).
  /// vertices: the decision, the join, where they all end; arcs: the
  /// branches' arcs that go there without passing the join.
  kEarlyExit,
  /// Arcs into the branches of a decision from outside them: each neither
  /// leaves the block that dominates its head nor enters the block that
  /// post-dominates its tail. vertices: the decision whose branches they
  /// enter, then their heads; arcs: them.
  kJumpIntoDecision,
  /// Two decisions that share a target, one entered from the other alone:
  /// a compound condition (`a && b`, `a || b`) left unfolded.
  /// vertices: the two decisions, the shared target; arcs: the three arcs.
  kConditionChain,
  /// None of the above: vertices, the prime's blocks; no arcs.
  kOtherShape,
};

/// The kind in a few words ("a loop left by several exits").
std::string_view cause_words(CauseKind kind);
/// The kind's stable key for reports ("loop-with-several-exits").
std::string_view cause_key(CauseKind kind);

/// One cause; its blocks (analysed vertices of the prime) and arcs (arcs of
/// the prime) are ranges of the decomposition's lists, which
/// PrimeDecomposition::vertices and ::arcs return.
struct Cause {
  uint32_t node = 0;  ///< the unnamed prime, an index into the tree's nodes
  CauseKind kind = CauseKind::kOtherShape;
  uint32_t first_vertex = 0, vertex_count = 0;
  uint32_t first_arc = 0, arc_count = 0;
};
