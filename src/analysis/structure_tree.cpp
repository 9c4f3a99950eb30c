/*
 * Keeps the tree in append-only lists of nodes and children, with a table of the node each vertex
 * stands for now. A reported structure adds a node over nodes already listed and moves its head's
 * entry there. `below` then lists a root's nodes children first, and the sweeps for depth and text
 * length rely on that order instead of recursing.
 */
#include "analysis/structure_tree.h"

#include <algorithm>
#include <string>
#include <utility>

StructureTree::StructureTree(uint32_t vertices) : current_(size_t{vertices} + 1, kNone) {}

uint32_t StructureTree::node_of(uint32_t vertex) {
  uint32_t& node = current_[vertex];
  // The statement is made on the first request, so asking can grow `nodes_` and invalidate
  // references into it.
  if (node == kNone) {
    node = static_cast<uint32_t>(nodes_.size());
    nodes_.push_back(
        {StructureKind::kStatement, vertex, static_cast<uint32_t>(children_.size()), 0});
  }
  return node;
}

void StructureTree::on_structure(const Structure& s) {
  // The children go straight into place, since node_of adds only statements,
  // which have none; every node_of comes before the head's new node, since a
  // part may be the head itself (a self-loop).
  const auto first_child = static_cast<uint32_t>(children_.size());
  children_.push_back({kind_entry(s.kind).head, node_of(s.head->id)});
  for (size_t i = 0; i < s.parts.size(); ++i) {
    children_.push_back({s.role(i), node_of(s.parts[i]->id)});
  }
  // The vertex is recorded just when the last part in the text is not the one whose successors the
  // head inherited.
  const bool joins_agree = s.parts.empty() || s.parts.back() == s.successors_from;
  current_[s.head->id] = static_cast<uint32_t>(nodes_.size());
  nodes_.push_back({s.kind, s.head->id, first_child,
                    static_cast<uint32_t>(children_.size() - first_child),
                    joins_agree ? 0U : uint32_t{s.successors_from->id}});
}

std::vector<uint32_t> StructureTree::below(uint32_t root) const {
  std::vector<uint32_t> order;
  std::vector<char> seen(nodes_.size(), 0);
  below(root, seen, order);
  return order;
}

void StructureTree::below(uint32_t root, std::vector<char>& seen,
                          std::vector<uint32_t>& order) const {
  if (seen[root]) return;
  // Each node is pushed again once its children are done.
  std::vector<std::pair<uint32_t, bool>> stack{{root, false}};
  while (!stack.empty()) {
    const auto [id, children_done] = stack.back();
    stack.pop_back();
    if (children_done) {
      order.push_back(id);
      continue;
    }
    // A node can be pushed several times before its first visit: a case with 1000 equal branches
    // pushes that child 1000 times, and the first one popped marks it.
    if (seen[id]) continue;
    seen[id] = 1;
    stack.push_back({id, true});
    const std::span<const Child> kids = children(id);
    // Pushed in reverse, so that the first child is popped first.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      if (!seen[it->node]) stack.push_back({it->node, false});
    }
  }
}

size_t StructureTree::depth(uint32_t root, std::span<const uint32_t> order) const {
  // Children are made before their parents, so their depths are known first.
  std::vector<uint32_t> depth(nodes_.size(), 0);
  // A statement has no children and gets 1; a child missing from `order` would count as 0.
  for (const uint32_t id : order) {
    uint32_t deepest = 0;
    for (const Child& c : children(id)) deepest = std::max(deepest, depth[c.node]);
    depth[id] = deepest + 1;
  }
  return depth[root];
}

namespace {

// Compares before adding, since the sum itself could wrap.
uint64_t saturating_add(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

}  // namespace

// A shared node is measured once but added for each parent that repeats it, so the length can far
// outgrow the tree.
uint64_t StructureTree::text_bytes(uint32_t root, std::span<const uint32_t> order) const {
  std::vector<uint64_t> bytes(nodes_.size(), 0);
  for (const uint32_t id : order) {
    const Node& n = nodes_[id];
    if (n.kind == StructureKind::kStatement) {
      bytes[id] = 1;
      continue;
    }
    const KindEntry& entry = kind_entry(n.kind);
    const std::span<const Child> kids = children(id);
    uint64_t total = 1;  // the closing parenthesis
    if (n.kind == StructureKind::kAlone) {
      total = saturating_add(2, bytes[kids[0].node]);
      bytes[id] = total;
      continue;
    }
    // A case's opening varies with its branches: 1000 of them give the number 1004, four digits
    // and one byte more, so five.
    total = saturating_add(total, n.kind == StructureKind::kCase
                                      ? 1 + std::to_string(uint64_t{kids.size() - 2} + 4).size()
                                      : entry.opening.size());
    total = saturating_add(total, bytes[kids[0].node]);
    for (size_t i = 1; i < kids.size(); ++i) {
      total = saturating_add(total, bytes[kids[i].node]);
      if (entry.parts_in_parentheses) total = saturating_add(total, 2);
    }
    bytes[id] = total;
  }
  return bytes[root];
}
