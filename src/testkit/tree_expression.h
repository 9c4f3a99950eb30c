// The structure tree written back in the expression grammar: the oracle that
// checks the tree against the pass's own text, in the tests and the fuzz target.
#pragma once

#include <cstdint>

#include "analysis/structure_tree.h"
#include "io/byte_stream.h"

/// The text below `root` in the expression grammar: the same bytes as the
/// label it stands for, however long. Streamed, with a stack of its own.
void write_tree_expression(const StructureTree& tree, uint32_t root, BufferedWriter& out);
