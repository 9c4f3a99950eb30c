// A node of the structure tree in words, and the rows of sequences.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/function_analysis.h"
#include "analysis/structure_tree.h"

/// Vertex v's block as the human views name it: "bb 6", and where it is in
/// the source when the input says, "bb 6 (functions.c:12-14)".
std::string located_block(const FunctionAnalysis& result, uint32_t vertex);

/// "if-then-else at bb 2", "case of 5 branches at bb 2", "statement bb 3",
/// "statement bb 3, alone"; an if-then that the contraction read with
/// another join says which.
std::string node_words(const FunctionAnalysis& result, uint32_t node);

/// The parts of a sequence as one row: while the last part is a sequence
/// that has no other parent, its parts take its place, so that a row of
/// statements is one list and not one list in the other. Other nodes'
/// children as they are.
std::vector<StructureTree::Child> row_of(const StructureTree& tree, uint32_t node,
                                         const std::vector<uint32_t>& parents);
