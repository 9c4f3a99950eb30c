#include "primes/tree_layout.h"

#include <algorithm>
#include <cassert>
#include <span>
#include <utility>

#include "primes/live_ancestors.h"

namespace {

// Primes of up to this many blocks (the named ones, and most others) are
// laid out by insertion and scanning.
constexpr uint32_t kSmall = 8;

bool reducible(PrimeName name) {
  return name == PrimeName::kD0 || name == PrimeName::kD1 || name == PrimeName::kD2 ||
         name == PrimeName::kD3 || name == PrimeName::kCase;
}

}  // namespace

void lay_out_tree(const ProtoTree& tree, PrimeDecomposition& d, PrimeWork& work) {
  const uint32_t n = d.graph.vertex_count();
  const uint32_t protos = static_cast<uint32_t>(tree.nodes.size());

  // The blocks of the primes of more than kSmall blocks in vertex order: one
  // counting sort by vertex, then one by prime, stable. A smaller prime's
  // few are sorted by insertion, and its arcs ordered by scanning them once
  // per block: a constant's worth of work either way.
  std::vector<uint32_t> owner(tree.blocks.size(), kNoVertex);
  size_t large_blocks = 0;
  for (uint32_t p = 0; p < protos; ++p) {
    const ProtoNode& node = tree.nodes[p];
    if (node.kind != PrimeNodeKind::kPrime || node.block_count <= kSmall) continue;
    for (uint32_t i = 0; i < node.block_count; ++i) owner[node.first_block + i] = p;
    large_blocks += node.block_count;
  }
  std::vector<uint32_t> by_prime;
  if (large_blocks != 0) {
    std::vector<uint32_t> by_vertex(large_blocks);
    by_prime.resize(large_blocks);
    std::vector<uint32_t> start(size_t{n} + 1, 0);
    for (uint32_t i = 0; i < tree.blocks.size(); ++i) {
      if (owner[i] != kNoVertex) ++start[tree.blocks[i] + 1];
    }
    for (uint32_t v = 0; v < n; ++v) start[v + 1] += start[v];
    for (uint32_t i = 0; i < tree.blocks.size(); ++i) {
      if (owner[i] != kNoVertex) by_vertex[start[tree.blocks[i]]++] = i;
    }
    std::vector<uint32_t> at(size_t{protos} + 1, 0);
    for (const uint32_t i : by_vertex) ++at[owner[i] + 1];
    for (uint32_t p = 0; p < protos; ++p) at[p + 1] += at[p];
    for (const uint32_t i : by_vertex) by_prime[at[owner[i]]++] = tree.blocks[i];
    work.add(3 * large_blocks + n + protos);
  }
  work.add(tree.blocks.size() + protos);

  // Each prime's blocks (entry first, exit last), arcs and slots, with the
  // slots naming proto nodes until the nodes are numbered.
  std::vector<uint32_t> first_block(protos), first_arc(protos), first_slot(protos),
      slot_count(protos);
  std::vector<uint32_t> place(n, 0), count, next, arc_order;
  d.block_list.reserve(tree.blocks.size());
  d.arc_list.reserve(tree.arcs.size());
  uint32_t sorted = 0;  // where the next large prime's blocks start in by_prime
  for (uint32_t p = 0; p < protos; ++p) {
    const ProtoNode& node = tree.nodes[p];
    if (node.kind != PrimeNodeKind::kPrime) continue;
    const uint32_t k = node.block_count;
    first_block[p] = static_cast<uint32_t>(d.block_list.size());
    first_arc[p] = static_cast<uint32_t>(d.arc_list.size());
    first_slot[p] = static_cast<uint32_t>(d.slot_list.size());
    const auto proto_arcs = std::span(tree.arcs).subspan(node.first_arc, node.arc_count);
    if (k <= kSmall) {
      uint32_t blocks[kSmall];
      for (uint32_t i = 0; i < k; ++i) blocks[i] = tree.blocks[node.first_block + i];
      // Entry first and exit last already; the middle by insertion.
      for (uint32_t i = 2; i + 1 < k; ++i) {
        const uint32_t v = blocks[i];
        uint32_t j = i;
        for (; j > 1 && blocks[j - 1] > v; --j) blocks[j] = blocks[j - 1];
        blocks[j] = v;
      }
      d.block_list.insert(d.block_list.end(), blocks, blocks + k);
      for (uint32_t i = 0; i < k; ++i) {
        const size_t before = d.arc_list.size();
        const ProtoArc* only = nullptr;
        for (const ProtoArc& arc : proto_arcs) {
          if (arc.tail != blocks[i]) continue;
          d.arc_list.push_back({arc.tail, arc.head});
          only = &arc;
        }
        if (d.arc_list.size() == before + 1) d.slot_list.push_back({only->tail, only->child});
      }
      slot_count[p] = static_cast<uint32_t>(d.slot_list.size()) - first_slot[p];
      work.add(size_t{k} * (node.arc_count + 1));
      continue;
    }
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
    for (const ProtoArc& arc : proto_arcs) ++count[place[arc.tail] + 1];
    for (uint32_t i = 0; i < k; ++i) count[i + 1] += count[i];
    next.assign(count.begin(), count.end() - 1);
    d.arc_list.resize(d.arc_list.size() + node.arc_count);
    arc_order.resize(node.arc_count);
    for (uint32_t a = 0; a < node.arc_count; ++a) {
      const ProtoArc& arc = proto_arcs[a];
      const uint32_t at = next[place[arc.tail]]++;
      d.arc_list[first_arc[p] + at] = {arc.tail, arc.head};
      arc_order[at] = a;
    }
    for (uint32_t i = 0; i < k; ++i) {
      if (count[i + 1] - count[i] != 1) continue;
      const ProtoArc& arc = proto_arcs[arc_order[count[i]]];
      d.slot_list.push_back({arc.tail, arc.child});
    }
    slot_count[p] = static_cast<uint32_t>(d.slot_list.size()) - first_slot[p];
    work.add(3 * (size_t{k} + node.arc_count));
  }

  // Nodes children first. The search makes every node after its children,
  // except that a sequence grows after it is made: so nodes are numbered in
  // the order they were made, each sequence just before the prime (or the
  // root) that takes it, when its parts are all made.
  std::vector<uint32_t> number(protos, kNoVertex);
  d.nodes.reserve(protos);
  int64_t essential = 1;
  const auto emit = [&](uint32_t p) {
    const ProtoNode& proto = tree.nodes[p];
    number[p] = static_cast<uint32_t>(d.nodes.size());
    // Built in place: a node assembled elsewhere and copied in stalls on
    // its partly written fields.
    PrimeNode& node = d.nodes.emplace_back();
    node.kind = proto.kind;
    node.entry = proto.entry;
    node.exit = proto.exit;
    bool children_reduced = true;
    if (proto.kind == PrimeNodeKind::kSequence) {
      node.first_part = static_cast<uint32_t>(d.part_list.size());
      for (uint32_t q = proto.first; q != kNoVertex; q = tree.next_part[q]) {
        assert(number[q] != kNoVertex && "parts are numbered first");
        d.part_list.push_back(number[q]);
        children_reduced = children_reduced && d.nodes[number[q]].reduced;
      }
      node.part_count = static_cast<uint32_t>(d.part_list.size()) - node.first_part;
      node.reduced = children_reduced;
    } else if (proto.kind == PrimeNodeKind::kPrime) {
      for (uint32_t s = first_slot[p]; s < first_slot[p] + slot_count[p]; ++s) {
        const uint32_t q = d.slot_list[s].node;
        assert(number[q] != kNoVertex && "slots are numbered first");
        children_reduced = children_reduced && d.nodes[number[q]].reduced;
      }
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
      if (node.name == PrimeName::kUnnamed) {
        d.largest_unnamed = std::max(d.largest_unnamed, node.nodes);
      }
    }
  };
  for (uint32_t p = 0; p < protos; ++p) {
    const ProtoNode& proto = tree.nodes[p];
    if (proto.kind == PrimeNodeKind::kSequence) continue;
    if (proto.kind == PrimeNodeKind::kPrime) {
      for (uint32_t s = first_slot[p]; s < first_slot[p] + slot_count[p]; ++s) {
        const uint32_t q = d.slot_list[s].node;
        if (tree.nodes[q].kind == PrimeNodeKind::kSequence) emit(q);
      }
    }
    emit(p);
  }
  if (number[tree.root] == kNoVertex) emit(tree.root);
  work.add(2 * size_t{protos} + d.part_list.size() + d.slot_list.size());
  for (PrimeSlot& slot : d.slot_list) slot.node = number[slot.node];
  d.root = number[tree.root];
  d.essential = essential;
  d.cyclomatic = d.graph.cyclomatic();
  work.add(d.slot_list.size() + protos);
}
