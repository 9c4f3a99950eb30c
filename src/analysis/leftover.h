// What the single pass did not take apart of a function, and what it lost.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/graph_analysis.h"
#include "analysis/structure_tree.h"

/// Where a block's text ended up. Every block is in exactly one place.
enum class BlockPlace : uint8_t {
  kExpression,  ///< in the tree of vertex 1, which the expression writes
  kLeft,        ///< in the structure that a vertex still with arcs stands for
  kRemoved,     ///< nowhere: a contraction took it without its text
};

/// The graph the pass ended with, in the input's terms. A vertex that still
/// has arcs stands for the structures contracted into it, which its node in
/// the tree holds. Its arcs are those of one block of the input: a
/// contraction hands the head the successors of its last member, which
/// may have inherited them in turn, and following the tree from the head
/// through each structure's last member leads to the block whose arcs they
/// were.
struct Leftover {
  /// A vertex that still has arcs, and the node of the tree its text is.
  struct Part {
    uint32_t vertex;
    uint32_t node;
    /// The block of the input whose arcs the part's are: the vertex itself,
    /// or a block inside its structure.
    uint32_t input_from;
    /// A contraction removed the vertex from its structure and left arcs
    /// pointing at it: an if-then whose successors lead to each other.
    bool removed;
  };
  /// The arcs left from one part to another, parallel ones counted once.
  struct Arc {
    uint32_t from;
    uint32_t to;
    uint32_t count;  ///< parallel arcs between the two
  };

  std::vector<Part> parts;  ///< by vertex number
  /// Each vertex's place in `parts`, plus one; 0 for a vertex that is none.
  std::vector<uint32_t> part_of;
  std::vector<Arc> arcs;          ///< by the first vertex's number, then its successor order
  std::vector<BlockPlace> place;  ///< vertex v's at v - 1
  /// Every node that holds a block's text, each once, children before
  /// parents: those below the root, then from `first_part_node` on those
  /// below each part in turn.
  std::vector<uint32_t> nodes;
  size_t first_part_node = 0;
  /// How many parents each node of the tree has among `nodes`.
  std::vector<uint32_t> parents;
  std::vector<uint32_t> removed_without_text;  ///< by vertex number

  bool reduced() const { return arcs.empty(); }
  /// The arcs left, parallel ones each counted.
  size_t arc_count = 0;
  const Part& part(uint32_t vertex) const { return parts[part_of[vertex] - 1]; }
};

/// What `analysis` left, placed against the tree whose root is vertex 1's
/// node. Linear in the graph.
Leftover leftover_of(const GraphAnalysis& analysis, StructureTree& tree, uint32_t root);
