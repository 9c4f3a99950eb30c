// The prime decomposition of a function as lines of the tree view.
#pragma once

#include "analysis/function_analysis.h"
#include "io/byte_stream.h"

/// "primes: " and the anchored line, then the tree, one line a node: a
/// sequence and its parts (a run of single arcs as one "P3 at BLOCK"), a
/// prime by its head, its kind in words and its entry block, with a line
/// for each cause when it is unnamed, and its slots that hold more than one
/// arc as "at BLOCK: " and the node there. Then the compound conditions
/// folded, and what the input rules changed. Indented as the structure
/// tree is (display_name.h), so linear in the graph.
void write_prime_tree(const FunctionAnalysis& result, BufferedWriter& out);
