// Compound conditions: chains of decisions that share their targets, as a
// compiler splits `a && b`, `a || b` and their mixes into blocks, folded into
// one decision before the decomposition.
#pragma once

#include <cstdint>
#include <vector>

#include "primes/analysed_graph.h"
#include "primes/prime_work.h"

/// One folded chain of decisions.
struct CompoundCondition {
  /// The analysed vertex the chain became: a decision with two successors.
  uint32_t vertex = 0;
  /// The input blocks of the chain's decisions, the first one (which every
  /// arc into the chain enters) first, then the others in block order. A
  /// test half of a split block is listed as its block.
  std::vector<uint32_t> blocks;
};

/// Folds every chain of decisions that share their targets, until none is
/// left. Two decisions u and v fold when each has two successors, u leads
/// to v and to w, v is entered from u alone and is not the start, and v
/// leads to w and to some z other than u:
///
///         u                 a && b:  u = a, v = b, w = the else-part
///        / \                a || b:  u = a, v = b, w = the then-part
///       v   |
///      / \  |             The pair becomes one decision leading to z and
///     z   \ |             to w, entered where u was. Its arcs to w, two,
///          \|             become one.
///           w
///
/// A fold never undoes another's conditions, so the result does not depend
/// on the order of the folds: `(a && b) || c` folds whole, whichever pair
/// is taken first. The merged decision keeps u's place in block order and
/// its successors in u's order, z where v was. Vertices are renumbered;
/// `conditions` receives one entry per chain, in block order. O(n + m).
AnalysedGraph fold_compound_conditions(const AnalysedGraph& g,
                                       std::vector<CompoundCondition>& conditions, PrimeWork& work);
