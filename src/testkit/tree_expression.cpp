#include "testkit/tree_expression.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

void write_tree_expression(const StructureTree& tree, uint32_t root, BufferedWriter& out) {
  // The pieces still to write: a node, or a literal between its children.
  struct Step {
    uint32_t node;  // StructureTree::kNone for a literal
    std::string_view text;
  };
  std::vector<Step> stack{{root, {}}};
  // A case's opening by its number of branches; a node written many times
  // (a shared part) reuses it, and a map keeps it in place.
  std::map<size_t, std::string> openings;
  const auto literal = [&stack](std::string_view text) {
    stack.push_back({StructureTree::kNone, text});
  };
  while (!stack.empty()) {
    const Step step = stack.back();
    stack.pop_back();
    if (step.node == StructureTree::kNone) {
      out.write(step.text);
      continue;
    }
    const StructureTree::Node& n = tree.node(step.node);
    const auto kids = tree.children(step.node);
    if (n.kind == StructureKind::kStatement) {
      out.write("1");
      continue;
    }
    const KindEntry& entry = kind_entry(n.kind);
    if (n.kind == StructureKind::kAlone) {
      out.write("(");
      literal(")");
      stack.push_back({kids[0].node, {}});
      continue;
    }
    // The head's earlier text, the opening, the parts, ")": pushed last piece first.
    literal(")");
    for (size_t i = kids.size(); i-- > 1;) {
      if (entry.parts_in_parentheses) literal(")");
      stack.push_back({kids[i].node, {}});
      if (entry.parts_in_parentheses) literal("(");
    }
    if (n.kind == StructureKind::kCase) {
      std::string& opening = openings[kids.size() - 2];
      if (opening.empty()) opening = "(" + std::to_string(uint64_t{kids.size() - 2} + 4);
      literal(opening);
    } else {
      literal(entry.opening);
    }
    stack.push_back({kids[0].node, {}});
  }
}
