/*
 * Puts nodes of a function's structure tree into words and flattens nested sequences so that a
 * view can list them as one row. A node's words are built around the block that heads it, with the
 * source lines when there are any. Nothing is kept between calls; row_of takes the parent counts
 * from its caller, indexed by node.
 */
#include "output/structure_words.h"

#include "output/display_name.h"

std::string located_block(const FunctionAnalysis& r, uint32_t v) {
  const std::string lines = shown_lines(r.lines_of(v));
  return lines.empty() ? shown(r.block(v)) : shown(r.block(v)) + " (" + lines + ")";
}

std::string node_words(const FunctionAnalysis& r, uint32_t id) {
  const StructureTree& tree = r.tree();
  const StructureTree::Node& n = tree.node(id);
  const std::string block = located_block(r, n.vertex);
  switch (n.kind) {
    case StructureKind::kStatement:
      return "statement " + block;
    case StructureKind::kCase:
      return "case of " + std::to_string(tree.branches(id)) + " branches at " + block;
    case StructureKind::kAlone: {
      const StructureTree::Node& inside = tree.node(tree.children(id)[0].node);
      if (inside.kind == StructureKind::kStatement) return "statement " + block + ", alone";
      return "statement alone at " + block;
    }
    default: {
      std::string words = std::string(kind_words(n.kind)) + " at " + block;
      // 0 stands for no such join, as vertices are numbered from 1.
      if (n.contracted_join != 0) {
        words += ", contracted with " + located_block(r, n.contracted_join) + " as its join";
      }
      return words;
    }
  }
}

std::vector<StructureTree::Child> row_of(const StructureTree& tree, uint32_t node,
                                         const std::vector<uint32_t>& parents) {
  const auto kids = tree.children(node);
  std::vector<StructureTree::Child> row(kids.begin(), kids.end());
  if (tree.node(node).kind != StructureKind::kSequence) return row;
  for (;;) {
    const StructureTree::Child last = row.back();
    if (last.role != PartRole::kThen || tree.node(last.node).kind != StructureKind::kSequence ||
        parents[last.node] > 1) {
      return row;
    }
    // The last part gives way to its own two parts: A, S with S the sequence of B and C becomes A,
    // B, C, and the loop then looks at C.
    row.pop_back();
    const auto next = tree.children(last.node);
    row.push_back({PartRole::kThen, next[0].node});
    row.push_back(next[1]);
  }
}
