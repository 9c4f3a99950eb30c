// The numbers of one decomposed function, and what the pass left of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "analysis/graph_analysis.h"
#include "analysis/structure_tree.h"

/// What the views of the structure read besides the tree and the counts
/// that FunctionResult holds.
struct FunctionFacts {
  /// McCabe's cyclomatic number of the input, e - n + 2.
  int64_t cyclomatic = 0;
  /// The same number for what the pass left: its arcs, and the vertices that
  /// still have arcs together with vertex 1, which stands for all the rest.
  /// 1 when nothing is left. This is the essential complexity under this
  /// decomposition, which takes apart fewer shapes than McCabe's reduction.
  int64_t essential = 1;
  /// The arcs left when the pass ended, between the vertices that stand for
  /// what is left, and those vertices.
  std::vector<std::pair<uint32_t, uint32_t>> left_arcs;
  std::vector<uint32_t> left_vertices;
  /// Vertices that the pass numbered and whose text is nowhere in the
  /// expression: a contraction's backward walk took them along without
  /// text, or cut off the vertex that holds their text (a loop whose body is
  /// its own test loses its predecessors).
  std::vector<uint32_t> removed_without_text;
  /// The tree's depth, counted in nodes from vertex 1's down to a statement.
  size_t depth = 0;

  bool reduced() const { return left_arcs.empty(); }
};

FunctionFacts facts_of(const GraphAnalysis& analysis, const StructureTree& tree, uint32_t root,
                       uint32_t vertices, size_t arcs);
