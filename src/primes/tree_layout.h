// Laying out the tree that the region search built: nodes children first,
// every prime's blocks, arcs and slots in block order, essential complexity.
#pragma once

#include "primes/prime_decomposition.h"
#include "primes/prime_work.h"
#include "primes/region_search.h"

/// Fills d's nodes, root, part, block, arc and slot lists, essential,
/// cyclomatic and largest_unnamed from `tree` and d.graph. Ordering the blocks of the primes of
/// more than 8 blocks by vertex takes one counting sort over all of them
/// (by vertex, then stably by prime), and each such prime's arcs and slots
/// a counting sort by their tail's place in its blocks; a smaller prime's
/// take a constant's worth of comparisons: O(n + m) in all.
void lay_out_tree(const ProtoTree& tree, PrimeDecomposition& d, PrimeWork& work);
