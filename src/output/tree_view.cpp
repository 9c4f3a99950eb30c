/*
 * Writes a function's decomposition as indented text: its numbers, the structure tree, the parts
 * and arcs the pass left, the blocks removed without text, and the prime tree. One SubtreeWriter
 * serves both the tree from the root and the left parts, so a shared node keeps its number from
 * one to the other and is not written out twice. The order of the calls thus decides where a
 * shared node appears in full. From one function to the next, only first_ changes.
 */
#include "output/tree_view.h"

#include <algorithm>
#include <utility>

#include "output/display_name.h"
#include "output/prime_tree_lines.h"
#include "output/structure_words.h"

namespace {

std::string numbers_line(const FunctionAnalysis& r, const ViewSettings& settings) {
  const PassMeasures& m = r.measures();
  const std::string where = shown_lines(r.location());
  std::string units;
  if (r.units().size() > 1) units = ", compiled in " + std::to_string(r.units().size()) + " units";
  std::string pass = r.leftover().reduced()
                         ? "reduced"
                         : "not reduced, v(G) left " + std::to_string(m.left_cyclomatic);
  return function_title(r, settings) + (where.empty() ? "" : " (" + where + ")") + units + ": " +
         std::to_string(r.vertices()) + " blocks, " + std::to_string(r.arcs()) + " arcs, v(G) " +
         std::to_string(m.cyclomatic) + ", essential complexity " +
         std::to_string(r.primes().essential) + "; single pass: " + pass + ", depth " +
         std::to_string(m.depth) + "\n";
}

// Writes subtrees, marking a node met more than once where it is first
// written and naming it "#N again" afterwards, across every subtree of the
// function.
class SubtreeWriter {
 public:
  // The writer holds references, so the analysis and the output must outlive it. mark_ has a slot
  // for each node of the tree, 0 until the node gets a number.
  SubtreeWriter(const FunctionAnalysis& r, BufferedWriter& out)
      : r_(r), out_(out), parents_(r.leftover().parents), mark_(r.tree().size(), 0) {}

  /// The subtree of `node`, its first line at `depth` after `label`.
  void write(uint32_t node, size_t depth, std::string label) {
    const StructureTree& tree = r_.tree();
    struct Line {
      uint32_t node;
      size_t depth;
      std::string label;
    };
    // An explicit stack instead of recursion, so a deeply nested tree does not use up the call
    // stack.
    std::vector<Line> stack{{node, depth, std::move(label)}};
    while (!stack.empty()) {
      Line line = std::move(stack.back());
      stack.pop_back();
      std::string text = indentation(line.depth) + line.label;
      // The node's parts were already pushed when it was first written, so the walk stops here;
      // this is what keeps a shared subtree from being repeated under each parent.
      if (mark_[line.node] != 0) {
        out_.write(text + "#" + std::to_string(mark_[line.node]) + " again\n");
        continue;
      }
      if (parents_[line.node] > 1) {
        // Incremented before use, so numbers start at 1 and 0 keeps meaning unmarked.
        mark_[line.node] = ++marks_;
        text += "#" + std::to_string(marks_) + " ";
      }
      out_.write(text + node_words(r_, line.node) + "\n");
      const StructureTree::Node& n = tree.node(line.node);
      // A vertex alone around a plain statement is one line.
      if (n.kind == StructureKind::kAlone &&
          tree.node(tree.children(line.node)[0].node).kind == StructureKind::kStatement) {
        // node_words has already named the statement, as in "statement bb 3, alone", so its child
        // gets no line.
        continue;
      }
      const std::vector<StructureTree::Child> row = row_of(tree, line.node, parents_);
      // Pushed from the last to the first, because the stack gives back the latest: a row A, B, C
      // is written in that order, each part followed by its own subtree.
      for (size_t i = row.size(); i-- > 0;) {
        stack.push_back({row[i].node, line.depth + 1, std::string(role_words(row[i].role)) + ": "});
      }
    }
  }

 private:
  const FunctionAnalysis& r_;
  BufferedWriter& out_;
  const std::vector<uint32_t>& parents_;
  std::vector<uint32_t> mark_;
  uint32_t marks_ = 0;
};

// The blocks of `vertices`, apart by commas.
std::string block_list(const FunctionAnalysis& r, const std::vector<uint32_t>& vertices) {
  std::string list;
  for (const uint32_t v : vertices) list += (list.empty() ? "" : ", ") + located_block(r, v);
  return list;
}

std::string part_reference(uint32_t number) { return "[" + std::to_string(number) + "]"; }

}  // namespace

void TreeView::function(const FunctionAnalysis& r, const Judgement& /*judgement*/) {
  if (!first_) out_.write("\n");
  first_ = false;
  out_.write(numbers_line(r, settings_));
  const Leftover& left = r.leftover();
  SubtreeWriter subtrees(r, out_);
  // The root goes first, so nodes it shares with the left parts are written in full here and only
  // referred to below.
  subtrees.write(r.root(), 0, "");
  if (!left.reduced()) {
    out_.write("left: " + std::to_string(left.arc_count) + " arcs among " +
               std::to_string(left.parts.size()) + " parts\n");
    // From a vertex to its part's number, 0 for a vertex that heads no part. Vertices count from
    // 1, hence the extra slot.
    std::vector<uint32_t> number(size_t{r.vertices()} + 1, 0);
    for (size_t i = 0; i < left.parts.size(); ++i) {
      const Leftover::Part& part = left.parts[i];
      number[part.vertex] = static_cast<uint32_t>(i + 1);
      const std::string label = part_reference(number[part.vertex]) + " ";
      // This block already stands in the tree from the root, so one line naming it is enough.
      // place is indexed from 0, unlike number.
      if (left.place[part.vertex - 1] == BlockPlace::kExpression) {
        out_.write("  " + label + located_block(r, part.vertex) + ", in the tree above\n");
        continue;
      }
      subtrees.write(part.node, 1, label);
    }
    // What an arc line says of its tail and its head, made once a part:
    // the arcs are many, the parts fewer.
    std::vector<std::string> tail_words(left.parts.size()), head_words(left.parts.size()),
        from_words(left.parts.size());
    for (size_t i = 0; i < left.parts.size(); ++i) {
      const Leftover::Part& part = left.parts[i];
      tail_words[i] = "  " + part_reference(static_cast<uint32_t>(i + 1)) + " -> ";
      head_words[i] = part_reference(static_cast<uint32_t>(i + 1));
      // Stays empty when the part's arcs leave from its own vertex, and the arc line then says
      // nothing of it.
      if (part.input_from != part.vertex)
        from_words[i] = ", from " + located_block(r, part.input_from);
    }
    for (const Leftover::Arc& arc : left.arcs) {
      // Both ends of an arc must head a part, as a number of 0 would wrap here. With parts at
      // vertices 4 and 9 numbered 1 and 2, three arcs from 4 to 9 begin the line "[1] -> [2], 3
      // arcs".
      const uint32_t tail = number[arc.from] - 1;
      out_.write(tail_words[tail]);
      out_.write(head_words[number[arc.to] - 1]);
      if (arc.count > 1) out_.write(", " + std::to_string(arc.count) + " arcs");
      out_.write(from_words[tail]);
      out_.write(left.part(arc.to).removed ? ", to a block the contraction removed\n" : "\n");
    }
  }
  if (!left.removed_without_text.empty())
    out_.write("removed without text: " + block_list(r, left.removed_without_text) + "\n");
  write_prime_tree(r, out_);
}
