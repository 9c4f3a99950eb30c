// Finding what makes each unnamed prime unstructured.
#pragma once

#include "primes/prime_decomposition.h"
#include "primes/prime_work.h"

/// Fills d.causes: for every unnamed prime, in node order, one cause or
/// more (cause.h), found from the prime's own graph:
///   - its loops, the strongly connected parts: entries and exits;
///   - without the arcs back to an open block of a depth-first walk from
///     its entry, the rest is acyclic; with a virtual end after every block
///     left without successors, each block has a dominator and a post-
///     dominator there. A pair of decisions that folds is a condition
///     chain. An arc that neither leaves its head's dominator nor enters
///     its tail's post-dominator jumps into a decision. A join whose
///     dominator's branches do not all meet there first (its post-
///     dominator is another block) is passed by early exits: the arcs to
///     that block from inside the decision but not from inside the join;
///   - a prime none of these explains is an other shape.
/// A prime of more than 4096 blocks and arcs is named by its outermost
/// loops when they name it; only when they do not are the inner loops and
/// the decisions looked at.
/// Each prime's analysis is linear in its blocks and arcs, and each arc of
/// the graph is in one prime: O(n + m) in all.
void name_causes(PrimeDecomposition& d, PrimeWork& work);
