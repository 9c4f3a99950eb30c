#include "analysis/leftover.h"

namespace {

// The block whose successors the text of `node` ended with: down through
// each structure's member that handed its successors to the head, to a
// statement. Each step goes one level down the tree, into the text of a
// vertex the contraction then detached, so the walks of different parts
// share no node.
uint32_t block_with_the_successors(const StructureTree& tree, uint32_t node) {
  for (;;) {
    const StructureTree::Node& n = tree.node(node);
    if (n.kind == StructureKind::kStatement || n.kind == StructureKind::kAlone) return n.vertex;
    const auto kids = tree.children(node);
    node = kids.back().node;
    if (n.contracted_join == 0) continue;
    for (const StructureTree::Child& c : kids.subspan(1)) {
      if (tree.node(c.node).vertex == n.contracted_join) node = c.node;
    }
  }
}

}  // namespace

Leftover leftover_of(const GraphAnalysis& analysis, StructureTree& tree, uint32_t root) {
  const auto n = static_cast<uint32_t>(analysis.vertices().size());
  Leftover left;
  // The arcs of the contracted graph, parallel ones merged, in vertex order:
  // `last_tail` says whether w was last seen from this tail, `arc_of` where.
  std::vector<char> has_arcs(size_t{n} + 1, 0), detached(size_t{n} + 1, 0);
  for (const auto& v : analysis.vertices()) detached[v->id] = v->contract_mark != 0;
  std::vector<uint32_t> last_tail(size_t{n} + 1, 0), arc_of(size_t{n} + 1, 0);
  for (const auto& v : analysis.vertices()) left.arc_count += v->out_neighbors.size();
  left.arcs.reserve(left.arc_count);
  for (const auto& v : analysis.vertices()) {
    for (const Vertex* w : v->out_neighbors) {
      has_arcs[v->id] = has_arcs[w->id] = 1;
      if (last_tail[w->id] == v->id) {
        ++left.arcs[arc_of[w->id]].count;
        continue;
      }
      last_tail[w->id] = v->id;
      arc_of[w->id] = static_cast<uint32_t>(left.arcs.size());
      left.arcs.push_back({v->id, w->id, 1});
    }
  }
  left.part_of.assign(size_t{n} + 1, 0);
  for (uint32_t v = 1; v <= n; ++v) {
    if (!has_arcs[v]) continue;
    const uint32_t node = tree.node_of(v);
    left.parts.push_back({v, node, block_with_the_successors(tree, node), detached[v] != 0});
    left.part_of[v] = static_cast<uint32_t>(left.parts.size());
  }

  // Each block goes to the first place that holds its text: the expression,
  // then the parts in vertex order.
  left.place.assign(n, BlockPlace::kRemoved);
  std::vector<char> seen(tree.size(), 0);
  tree.below(root, seen, left.nodes);
  left.first_part_node = left.nodes.size();
  for (const Leftover::Part& part : left.parts) tree.below(part.node, seen, left.nodes);
  for (size_t i = 0; i < left.nodes.size(); ++i) {
    BlockPlace& place = left.place[tree.node(left.nodes[i]).vertex - 1];
    if (place == BlockPlace::kRemoved) {
      place = i < left.first_part_node ? BlockPlace::kExpression : BlockPlace::kLeft;
    }
  }
  left.parents.assign(tree.size(), 0);
  for (const uint32_t id : left.nodes) {
    for (const StructureTree::Child& c : tree.children(id)) ++left.parents[c.node];
  }
  for (uint32_t v = 1; v <= n; ++v) {
    if (left.place[v - 1] == BlockPlace::kRemoved) left.removed_without_text.push_back(v);
  }
  return left;
}
