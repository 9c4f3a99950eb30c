#include "output/tree_view.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "output/one_line.h"

std::string node_words(const FunctionResult& r, uint32_t id) {
  const StructureTree& tree = *r.tree;
  const StructureTree::Node& n = tree.node(id);
  const std::string block = on_one_line(r.block(n.vertex));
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
    default:
      return std::string(kind_words(n.kind)) + " at " + block;
  }
}

namespace {

// Levels of indentation, beyond which a line gives its depth in digits.
constexpr size_t kDeepestIndent = 24;

std::string numbers_line(const FunctionResult& r) {
  const FunctionFacts& f = *r.facts;
  return on_one_line(r.title()) + ": " + std::to_string(r.vertices) + " blocks, " +
         std::to_string(r.arcs) + " arcs, v(G) " + std::to_string(f.cyclomatic) + ", " +
         (f.reduced() ? "reduced" : "not reduced") + ", essential complexity " +
         std::to_string(f.essential) + ", depth " + std::to_string(f.depth) + "\n";
}

// The blocks of `vertices`, apart by commas.
std::string block_list(const FunctionResult& r, const std::vector<uint32_t>& vertices) {
  std::string list;
  for (const uint32_t v : vertices) list += (list.empty() ? "" : ", ") + on_one_line(r.block(v));
  return list;
}

}  // namespace

void TreeView::function(const FunctionResult& r) {
  if (!first_) out_.write("\n");
  first_ = false;
  out_.write(numbers_line(r));
  const StructureTree& tree = *r.tree;
  // Nodes met more than once get a mark, given where they are first written.
  std::vector<uint32_t> references(tree.size(), 0);
  for (const uint32_t id : tree.below(r.root)) {
    for (const StructureTree::Child& c : tree.children(id)) ++references[c.node];
  }
  std::vector<uint32_t> mark(tree.size(), 0);
  uint32_t marks = 0;
  struct Line {
    uint32_t node;
    size_t depth;
    std::string_view role;  // empty for the root
  };
  std::vector<Line> stack{{r.root, 0, {}}};
  std::vector<StructureTree::Child> row;
  while (!stack.empty()) {
    const Line line = stack.back();
    stack.pop_back();
    // Deep trees are indented up to a point, and their depth given in
    // digits beyond it, so that every line costs the same: the view stays
    // linear in the graph however deep the nesting.
    std::string text(2 * std::min(line.depth, kDeepestIndent), ' ');
    if (line.depth > kDeepestIndent) text += "[" + std::to_string(line.depth) + "] ";
    if (!line.role.empty()) text += std::string(line.role) + ": ";
    if (mark[line.node] != 0) {
      out_.write(text + "#" + std::to_string(mark[line.node]) + " again\n");
      continue;
    }
    if (references[line.node] > 1) {
      mark[line.node] = ++marks;
      text += "#" + std::to_string(marks) + " ";
    }
    out_.write(text + node_words(r, line.node) + "\n");
    const StructureTree::Node& n = tree.node(line.node);
    const auto kids = tree.children(line.node);
    // A vertex alone around a plain statement is one line.
    if (n.kind == StructureKind::kAlone &&
        tree.node(kids[0].node).kind == StructureKind::kStatement)
      continue;
    // A sequence whose next part is a sequence, met only here, goes on in
    // the same list: a row of statements is one list, not one in the other.
    row.assign(kids.begin(), kids.end());
    if (n.kind == StructureKind::kSequence) {
      for (;;) {
        const StructureTree::Child last = row.back();
        if (last.role != PartRole::kThen || tree.node(last.node).kind != StructureKind::kSequence ||
            references[last.node] > 1) {
          break;
        }
        row.pop_back();
        const auto next = tree.children(last.node);
        row.push_back({PartRole::kThen, next[0].node});
        row.push_back(next[1]);
      }
    }
    for (size_t i = row.size(); i-- > 0;) {
      stack.push_back({row[i].node, line.depth + 1, role_words(row[i].role)});
    }
  }
  const FunctionFacts& f = *r.facts;
  if (!f.reduced()) {
    out_.write("left: " + std::to_string(f.left_arcs.size()) + " arcs among " +
               block_list(r, f.left_vertices) + "\n");
    for (const auto& [from, to] : f.left_arcs)
      out_.write("  " + on_one_line(r.block(from)) + " -> " + on_one_line(r.block(to)) + "\n");
  }
  if (!f.removed_without_text.empty())
    out_.write("removed without text: " + block_list(r, f.removed_without_text) + "\n");
}
