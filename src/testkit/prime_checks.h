// Checks of a prime decomposition that need no oracle: what must hold of
// any decomposition of any input, for the tests and the fuzz target.
#pragma once

#include <string>

#include "io/graph_data.h"
#include "primes/prime_decomposition.h"

/// What is wrong with `d` as the prime decomposition of `input`, one
/// problem a line, or "" when nothing is:
///   - the analysed graph is a flowgraph (start 0, a stop without
///     successors, every vertex between them, no repeated arc, no arc to
///     itself), its vertices come from the input in block order, and its
///     size is what the notes and the folded conditions account for;
///   - the tree recomposes by sequencing and nesting to exactly that graph:
///     every node is used once, children before parents; a sequence has two
///     parts or more, none a sequence, each leading into the next; a prime's
///     blocks and arcs form a flowgraph from its entry to its exit, each
///     procedure node has a slot whose node runs along its arc, a named
///     prime has its template's arcs; the arcs of P1s and of the primes'
///     decisions are the graph's arcs, each once, and every vertex but the
///     start and the stop is inside exactly one node;
///   - ev = 1 + Σ (v(p) - 1) over the primes not reduced, 1 <= ev <= v, v
///     is the analysed graph's, and largest_unnamed is the size of the largest
///     unnamed prime;
///   - each prime lists the children the line writes, and when the tree is
///     small, in the byte order of their texts, ties in block order;
///   - every unnamed prime has a cause, and a cause names blocks and arcs of
///     its own prime;
///   - in builds that count, the work stays within PrimeWork::bound.
std::string prime_decomposition_problems(const GraphData& input, const PrimeDecomposition& d);
