/*
 * Records the structures reported to it as nodes over shared children, then answers questions
 * about the part under a chosen root: an order with children first, the depth, and a bracketed
 * expression. For each vertex, current_ holds the node that stands for it now. A first mention
 * makes a statement, and a structure replaces its head's entry with a new node whose first child
 * is the old one. Structures must therefore be reported inner before outer. A node can have
 * several parents, which is why the walks differ in how they treat one met again.
 */
#include "output/structure_tree.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

std::string_view kind_name(TreeKind kind) {
  switch (kind) {
    case TreeKind::kStatement:
      return "statement";
    case TreeKind::kAlone:
      return "statement alone";
    case TreeKind::kSequence:
      return "sequence";
    case TreeKind::kIfThen:
      return "if-then";
    case TreeKind::kWhileLoop:
      return "while loop";
    case TreeKind::kPostTestedLoop:
      return "post-tested loop";
    case TreeKind::kIfThenElse:
      return "if-then-else";
    case TreeKind::kCase:
      return "case";
  }
  return "?";
}

std::string_view role_name(TreeRole role) {
  switch (role) {
    case TreeRole::kFirst:
      return "first";
    case TreeRole::kCondition:
      return "condition";
    case TreeRole::kThen:
      return "then";
    case TreeRole::kBranch:
      return "branch";
    case TreeRole::kJoin:
      return "join";
    case TreeRole::kBody:
      return "body";
    case TreeRole::kTest:
      return "test";
    case TreeRole::kExit:
      return "exit";
    case TreeRole::kInside:
      return "inside";
  }
  return "?";
}

namespace {

// A structure reported as a statement becomes kAlone, a node wrapped around its head's text. That
// keeps it apart from kStatement, the childless leaf that node_of makes.
TreeKind tree_kind(StructureKind kind) {
  switch (kind) {
    case StructureKind::kStatement:
      return TreeKind::kAlone;
    case StructureKind::kSequence:
      return TreeKind::kSequence;
    case StructureKind::kIfThen:
      return TreeKind::kIfThen;
    case StructureKind::kIfThenElse:
      return TreeKind::kIfThenElse;
    case StructureKind::kCase:
      return TreeKind::kCase;
    case StructureKind::kWhileLoop:
      return TreeKind::kWhileLoop;
    case StructureKind::kPostTestedLoop:
      return TreeKind::kPostTestedLoop;
  }
  return TreeKind::kStatement;
}

TreeRole tree_role(PartRole role) {
  switch (role) {
    case PartRole::kThen:
      return TreeRole::kThen;
    case PartRole::kBranch:
      return TreeRole::kBranch;
    case PartRole::kJoin:
      return TreeRole::kJoin;
    case PartRole::kBody:
      return TreeRole::kBody;
    case PartRole::kTest:
      return TreeRole::kTest;
    case PartRole::kExit:
      return TreeRole::kExit;
  }
  return TreeRole::kThen;
}

// What the head's earlier text is to the structure.
TreeRole head_role(TreeKind kind) {
  switch (kind) {
    case TreeKind::kSequence:
      return TreeRole::kFirst;
    case TreeKind::kPostTestedLoop:
      return TreeRole::kBody;
    case TreeKind::kAlone:
      return TreeRole::kInside;
    default:
      return TreeRole::kCondition;
  }
}

}  // namespace

// One entry more than there are vertices, so that ids up to and including the count can index it
// directly.
StructureTree::StructureTree(uint32_t vertices) : current_(size_t{vertices} + 1, kNone) {}

uint32_t StructureTree::node_of(uint32_t vertex) {
  // The reference stays valid through the push below, since only nodes_ grows. A new leaf gets an
  // empty range starting at the present end of children_.
  uint32_t& node = current_[vertex];
  if (node == kNone) {
    node = static_cast<uint32_t>(nodes_.size());
    nodes_.push_back({TreeKind::kStatement, vertex, static_cast<uint32_t>(children_.size()), 0});
  }
  return node;
}

void StructureTree::on_structure(const Structure& s) {
  // The children go straight into place, since node_of adds only statements,
  // which have none; every node_of comes before the head's new node, since a
  // part may be the head itself (a self-loop).
  const TreeKind kind = tree_kind(s.kind);
  // A node's children must lie side by side, since the node keeps just a start and a count. Take
  // an if-then with head 1 and part 2, both new: the statements become nodes 0 and 1, the if-then
  // node 2, and current_[1] becomes 2. A later structure headed by 1 then has node 2 as its first
  // child.
  const auto first_child = static_cast<uint32_t>(children_.size());
  children_.push_back({head_role(kind), node_of(s.head->id)});
  for (const StructurePart& part : s.parts) {
    children_.push_back({tree_role(part.role), node_of(part.vertex->id)});
  }
  // Only the head's entry moves. The parts keep theirs, so a later structure that names the same
  // part shares its node.
  current_[s.head->id] = static_cast<uint32_t>(nodes_.size());
  nodes_.push_back(
      {kind, s.head->id, first_child, static_cast<uint32_t>(children_.size() - first_child)});
}

// Lists the nodes reachable from root, each once, children before parents: a root with children A
// and B gives A, B, root. The explicit stack keeps deep trees off the call stack.
std::vector<uint32_t> StructureTree::below(uint32_t root) const {
  std::vector<uint32_t> order;
  std::vector<char> seen(nodes_.size(), 0);
  // Each node is pushed again once its children are done.
  std::vector<std::pair<uint32_t, bool>> stack{{root, false}};
  while (!stack.empty()) {
    const auto [id, children_done] = stack.back();
    stack.pop_back();
    if (children_done) {
      order.push_back(id);
      continue;
    }
    // Several parents can push a node before it is first popped, so the check at the push is not
    // enough; this one drops the later copies.
    if (seen[id]) continue;
    seen[id] = 1;
    stack.push_back({id, true});
    const std::span<const Child> kids = children(id);
    // Pushed in reverse so that the first child is popped, and finished, first.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      if (!seen[it->node]) stack.push_back({it->node, false});
    }
  }
  return order;
}

size_t StructureTree::depth(uint32_t root) const {
  // Children are made before their parents, so their depths are known first.
  std::vector<uint32_t> depth(nodes_.size(), 0);
  // A statement has depth 1, and an if-then over two statements has depth 2. The vector covers all
  // nodes, but only those below root are filled in.
  for (const uint32_t id : below(root)) {
    uint32_t deepest = 0;
    for (const Child& c : children(id)) deepest = std::max(deepest, depth[c.node]);
    depth[id] = deepest + 1;
  }
  return depth[root];
}

// Writes the text without recursion by keeping the remaining pieces on a stack. An if-then over
// two statements gives "1(3(1))": the head's text, the opening "(3", the part in its own brackets,
// and the close. Unlike below, it keeps no record of visited nodes: a shared part is written out
// in full at each place, so the text can grow far beyond the number of nodes.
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
  while (!stack.empty()) {
    const Step step = stack.back();
    stack.pop_back();
    if (step.node == StructureTree::kNone) {
      out.write(step.text);
      continue;
    }
    const StructureTree::Node& n = tree.node(step.node);
    const std::span<const StructureTree::Child> kids = tree.children(step.node);
    if (n.kind == TreeKind::kStatement) {
      out.write("1");
      continue;
    }
    if (n.kind == TreeKind::kAlone) {
      out.write("(");
      stack.push_back({StructureTree::kNone, ")"});
      stack.push_back({kids[0].node, {}});
      continue;
    }
    // The head's earlier text, then "(" and the number, the parts, ")": pushed
    // last piece first.
    stack.push_back({StructureTree::kNone, ")"});
    const bool sequence = n.kind == TreeKind::kSequence;
    // Child 0 is left out here because the head's text goes before the opening. A sequence puts no
    // brackets round its part, so two statements give "1(21)".
    for (size_t i = kids.size(); i-- > 1;) {
      if (!sequence) stack.push_back({StructureTree::kNone, ")"});
      stack.push_back({kids[i].node, {}});
      if (!sequence) stack.push_back({StructureTree::kNone, "("});
    }
    switch (n.kind) {
      case TreeKind::kSequence:
        stack.push_back({StructureTree::kNone, "(2"});
        break;
      case TreeKind::kIfThen:
        stack.push_back({StructureTree::kNone, "(3"});
        break;
      case TreeKind::kWhileLoop:
        stack.push_back({StructureTree::kNone, "(4"});
        break;
      case TreeKind::kPostTestedLoop:
        stack.push_back({StructureTree::kNone, "(5"});
        break;
      case TreeKind::kIfThenElse:
        stack.push_back({StructureTree::kNone, "(6"});
        break;
      default: {
        // Two of the children are not counted as branches, the head being one. With 5 children the
        // count is 3 and the opening "(7". Steps hold views of these strings, so an entry must not
        // be changed once it is filled.
        std::string& opening = openings[kids.size() - 2];
        if (opening.empty()) opening = "(" + std::to_string(uint64_t{kids.size() - 2} + 4);
        stack.push_back({StructureTree::kNone, opening});
        break;
      }
    }
    // Pushed last so that it is written first, ahead of the opening number.
    stack.push_back({kids[0].node, {}});
  }
}
