#include "primes/tree_layout.h"

#include <cassert>
#include <utility>

#include "primes/live_ancestors.h"

namespace {

bool reducible(PrimeName name) {
  return name == PrimeName::kD0 || name == PrimeName::kD1 || name == PrimeName::kD2 ||
         name == PrimeName::kD3 || name == PrimeName::kCase;
}

}  // namespace

void lay_out_tree(const ProtoTree& tree, PrimeDecomposition& d, PrimeWork& work) {
  const uint32_t n = d.graph.vertex_count();
  const uint32_t protos = static_cast<uint32_t>(tree.nodes.size());

  // Every prime's blocks in vertex order: one counting sort by vertex, then
  // one by prime, stable.
  std::vector<uint32_t> owner(tree.blocks.size());
  for (uint32_t p = 0; p < protos; ++p) {
    const ProtoNode& node = tree.nodes[p];
    if (node.kind != PrimeNodeKind::kPrime) continue;
    for (uint32_t i = 0; i < node.block_count; ++i) owner[node.first_block + i] = p;
  }
  std::vector<uint32_t> by_vertex(tree.blocks.size()), by_prime(tree.blocks.size());
  {
    std::vector<uint32_t> start(size_t{n} + 1, 0);
    for (const uint32_t v : tree.blocks) ++start[v + 1];
    for (uint32_t v = 0; v < n; ++v) start[v + 1] += start[v];
    for (uint32_t i = 0; i < tree.blocks.size(); ++i) by_vertex[start[tree.blocks[i]]++] = i;
    std::vector<uint32_t> at(size_t{protos} + 1, 0);
    for (const uint32_t i : by_vertex) ++at[owner[i] + 1];
    for (uint32_t p = 0; p < protos; ++p) at[p + 1] += at[p];
    for (const uint32_t i : by_vertex) by_prime[at[owner[i]]++] = tree.blocks[i];
    work.add(3 * tree.blocks.size() + n + protos);
  }

  // Each prime's blocks (entry first, exit last), arcs and slots, with the
  // slots naming proto nodes until the nodes are numbered.
  std::vector<uint32_t> first_block(protos), first_arc(protos), first_slot(protos),
      slot_count(protos);
  std::vector<uint32_t> place(n, 0), count, next, arc_order;
  d.block_list.reserve(tree.blocks.size());
  d.arc_list.reserve(tree.arcs.size());
  {
    uint32_t sorted = 0;  // where the next prime's blocks start in by_prime
    for (uint32_t p = 0; p < protos; ++p) {
      const ProtoNode& node = tree.nodes[p];
      if (node.kind != PrimeNodeKind::kPrime) continue;
      const uint32_t k = node.block_count;
      first_block[p] = static_cast<uint32_t>(d.block_list.size());
      d.block_list.push_back(node.entry);
      for (uint32_t i = sorted; i < sorted + k; ++i) {
        const uint32_t v = by_prime[i];
        if (v != node.entry && v != node.exit) d.block_list.push_back(v);
      }
      d.block_list.push_back(node.exit);
      sorted += k;
      for (uint32_t i = 0; i < k; ++i) place[d.block_list[first_block[p] + i]] = i;
      // The arcs by their tail's place.
      count.assign(size_t{k} + 1, 0);
      for (uint32_t a = node.first_arc; a < node.first_arc + node.arc_count; ++a) {
        ++count[place[tree.arcs[a].tail] + 1];
      }
      for (uint32_t i = 0; i < k; ++i) count[i + 1] += count[i];
      next.assign(count.begin(), count.end() - 1);
      first_arc[p] = static_cast<uint32_t>(d.arc_list.size());
      d.arc_list.resize(d.arc_list.size() + node.arc_count);
      arc_order.resize(node.arc_count);
      for (uint32_t a = node.first_arc; a < node.first_arc + node.arc_count; ++a) {
        const ProtoArc& arc = tree.arcs[a];
        const uint32_t at = next[place[arc.tail]]++;
        d.arc_list[first_arc[p] + at] = {arc.tail, arc.head};
        arc_order[at] = a;
      }
      first_slot[p] = static_cast<uint32_t>(d.slot_list.size());
      for (uint32_t i = 0; i < k; ++i) {
        if (count[i + 1] - count[i] != 1) continue;
        const ProtoArc& arc = tree.arcs[arc_order[count[i]]];
        d.slot_list.push_back({arc.tail, arc.child});
      }
      slot_count[p] = static_cast<uint32_t>(d.slot_list.size()) - first_slot[p];
      work.add(3 * (size_t{k} + node.arc_count));
    }
  }

  // Nodes children first: a walk from the root that numbers a node when its
  // children are numbered.
  std::vector<uint32_t> number(protos, kNoVertex);
  d.nodes.reserve(protos);
  std::vector<std::pair<uint32_t, bool>> stack{{tree.root, false}};
  std::vector<uint32_t> kids;
  const auto children_of = [&](uint32_t p, std::vector<uint32_t>& out) {
    out.clear();
    const ProtoNode& node = tree.nodes[p];
    if (node.kind == PrimeNodeKind::kSequence) {
      for (uint32_t q = node.first; q != kNoVertex; q = tree.next_part[q]) out.push_back(q);
    } else if (node.kind == PrimeNodeKind::kPrime) {
      for (uint32_t s = first_slot[p]; s < first_slot[p] + slot_count[p]; ++s) {
        out.push_back(d.slot_list[s].node);
      }
    }
  };
  int64_t essential = 1;
  while (!stack.empty()) {
    auto [p, children_done] = stack.back();
    stack.pop_back();
    if (!children_done) {
      stack.push_back({p, true});
      children_of(p, kids);
      for (size_t i = kids.size(); i-- > 0;) stack.push_back({kids[i], false});
      work.add(kids.size() + 1);
      continue;
    }
    const ProtoNode& proto = tree.nodes[p];
    children_of(p, kids);
    bool children_reduced = true;
    for (const uint32_t q : kids) {
      assert(number[q] != kNoVertex && "children are numbered first");
      children_reduced = children_reduced && d.nodes[number[q]].reduced;
    }
    number[p] = static_cast<uint32_t>(d.nodes.size());
    // Built in place: a node assembled elsewhere and copied in stalls on
    // its partly written fields.
    PrimeNode& node = d.nodes.emplace_back();
    node.kind = proto.kind;
    node.entry = proto.entry;
    node.exit = proto.exit;
    if (proto.kind == PrimeNodeKind::kSequence) {
      node.first_part = static_cast<uint32_t>(d.part_list.size());
      node.part_count = static_cast<uint32_t>(kids.size());
      for (const uint32_t q : kids) d.part_list.push_back(number[q]);
      node.reduced = children_reduced;
    } else if (proto.kind == PrimeNodeKind::kPrime) {
      node.name = proto.shape.name;
      node.branches = proto.shape.branches;
      node.nodes = proto.block_count;
      node.arcs = proto.arc_count;
      node.first_block = first_block[p];
      node.first_arc = first_arc[p];
      node.first_slot = first_slot[p];
      node.slot_count = slot_count[p];
      node.reduced = children_reduced && reducible(node.name);
      if (!node.reduced) essential += node.cyclomatic() - 1;
    }
  }
  for (PrimeSlot& slot : d.slot_list) slot.node = number[slot.node];
  d.root = number[tree.root];
  d.essential = essential;
  d.cyclomatic = d.graph.cyclomatic();
  work.add(d.slot_list.size() + protos);
}
