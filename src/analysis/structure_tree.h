// The decomposition as a tree, built from the structures the pass reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "decomposition/structure.h"
#include "decomposition/structure_kind.h"

/// Every label is a node: a vertex's text after so many structures at it.
/// A vertex starts as a statement; a structure whose head it is makes a new
/// node of the head's text so far and the parts' texts at that moment. A
/// text that appears in several places (a branch repeated over parallel
/// arcs, a join written twice) is one node with several parents, so the
/// tree of a graph has O(n + m) nodes and children however long the
/// expression it stands for.
class StructureTree : public StructureObserver {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  struct Child {
    PartRole role;
    uint32_t node;
  };
  struct Node {
    StructureKind kind;
    uint32_t vertex;  ///< the statement's vertex, or the structure's head
    uint32_t first_child;
    uint32_t child_count;
    /// For an if-then whose successors lead to each other: the vertex the
    /// contraction took for the join, whose successors the head inherited,
    /// which the text calls the body. 0 when both read it alike.
    uint32_t contracted_join = 0;
  };

  /// For a graph of vertices 1..vertices.
  explicit StructureTree(uint32_t vertices);

  void on_structure(const Structure& structure) override;

  /// The node vertex v's label stands for now.
  uint32_t node_of(uint32_t vertex);
  const Node& node(uint32_t id) const { return nodes_[id]; }
  /// The head's earlier text first, then the parts in text order.
  std::span<const Child> children(uint32_t id) const {
    const Node& n = nodes_[id];
    return {children_.data() + n.first_child, n.child_count};
  }
  size_t size() const { return nodes_.size(); }
  /// How many branches a case has: the children but its condition and join.
  size_t branches(uint32_t id) const { return nodes_[id].child_count - 2; }

  /// The nodes below `root`, itself included, each once: children before
  /// their parents.
  std::vector<uint32_t> below(uint32_t root) const;
  /// The same for several roots in turn: appends to `order` the nodes below
  /// `root` that `seen` (one flag a node, kept by the caller across calls)
  /// has not marked yet, and marks them. Each node costs once over all calls.
  void below(uint32_t root, std::vector<char>& seen, std::vector<uint32_t>& order) const;
  /// The longest path from `root` down to a statement, counted in nodes.
  /// `order` holds every node below root, children before parents.
  size_t depth(uint32_t root, std::span<const uint32_t> order) const;
  size_t depth(uint32_t root) const { return depth(root, below(root)); }
  /// The length of the text `root` stands for, in bytes, counted without
  /// writing it; UINT64_MAX when it is at least that long.
  uint64_t text_bytes(uint32_t root, std::span<const uint32_t> order) const;
  uint64_t text_bytes(uint32_t root) const { return text_bytes(root, below(root)); }

 private:
  std::vector<Node> nodes_;
  std::vector<Child> children_;
  std::vector<uint32_t> current_;  // by vertex number
};
