#include "primes/region_tests.h"

#include <algorithm>
#include <utility>

#include "primes/live_ancestors.h"

namespace {

// Tarjan's offline lowest common ancestors: the dominator tree is walked
// depth first; when a vertex is finished, each arc whose other end is
// finished too gets the nearest unfinished-subtree ancestor of that end.
std::vector<uint32_t> lowest_common_ancestors(const AnalysedGraph& g, const ArcLists& predecessors,
                                              const std::vector<uint32_t>& arc_of_predecessor,
                                              const DominatorTree& d, PrimeWork& work) {
  const uint32_t n = g.vertex_count();
  std::vector<uint32_t> lca(g.arc_count(), kNoVertex);
  std::vector<uint32_t> set(n), rank(n, 0), above(n);
  std::vector<bool> finished(n, false);
  for (uint32_t v = 0; v < n; ++v) set[v] = above[v] = v;
  const auto find = [&](uint32_t v) {
    while (set[v] != v) {
      set[v] = set[set[v]];
      v = set[v];
      work.add(1);
    }
    return v;
  };
  // Vertices in reverse preorder finish after their subtrees.
  for (uint32_t i = n; i-- > 0;) {
    const uint32_t v = d.by_pre[i];
    finished[v] = true;
    for (uint32_t a = g.successors.first[v]; a < g.successors.first[v + 1]; ++a) {
      const uint32_t w = g.successors.heads[a];
      if (finished[w]) lca[a] = above[find(w)];
    }
    for (uint32_t e = predecessors.first[v]; e < predecessors.first[v + 1]; ++e) {
      const uint32_t u = predecessors.heads[e];
      if (finished[u] && u != v) lca[arc_of_predecessor[e]] = above[find(u)];
    }
    work.add(g.successors.degree(v) + predecessors.degree(v) + 1);
    const uint32_t p = d.parent[v];
    if (p == kNoVertex) continue;
    uint32_t a = find(v), b = find(p);
    if (rank[a] < rank[b]) std::swap(a, b);
    if (rank[a] == rank[b]) ++rank[a];
    set[b] = a;
    above[a] = p;
  }
  return lca;
}

}  // namespace

RegionTests region_tests(const AnalysedGraph& g, const ArcLists& predecessors,
                         const std::vector<uint32_t>& arc_of_predecessor, const DominatorTree& d,
                         PrimeWork& work) {
  const uint32_t n = g.vertex_count();
  const std::vector<uint32_t> lca =
      lowest_common_ancestors(g, predecessors, arc_of_predecessor, d, work);
  std::vector<uint32_t> tail_of(g.arc_count());
  for (uint32_t u = 0; u < n; ++u) {
    for (uint32_t a = g.successors.first[u]; a < g.successors.first[u + 1]; ++a) tail_of[a] = u;
  }

  // Paints the path that arc a covers with `key`, where no earlier arc did.
  const auto sweep = [&](auto&& for_each_arc_in_key_order, auto& result) {
    LiveAncestors unpainted(d.parent, work);
    for_each_arc_in_key_order([&](uint32_t a, auto key) {
      const uint32_t u = tail_of[a], w = lca[a];
      work.add(1);
      if (w == u) return;  // u dominates the head: the arc leaves no D(x)
      for (uint32_t x = unpainted.nearest(u); x != kNoVertex && d.depth[x] > d.depth[w];
           x = unpainted.nearest(x)) {
        result[x] = key;
        unpainted.kill(x);
        work.add(1);
      }
    });
  };
  // Tails in preorder, for the least and the greatest tail.
  const auto by_tail = [&](bool ascending) {
    return [&, ascending](auto&& paint) {
      for (uint32_t i = 0; i < n; ++i) {
        const uint32_t u = d.by_pre[ascending ? i : n - 1 - i];
        for (uint32_t a = g.successors.first[u]; a < g.successors.first[u + 1]; ++a) {
          paint(a, d.pre[u]);
        }
      }
    };
  };
  // Heads in preorder, for the least and the greatest head.
  const auto by_head = [&](bool ascending) {
    return [&, ascending](auto&& paint) {
      for (uint32_t i = 0; i < n; ++i) {
        const uint32_t v = d.by_pre[ascending ? i : n - 1 - i];
        for (uint32_t e = predecessors.first[v]; e < predecessors.first[v + 1]; ++e) {
          paint(arc_of_predecessor[e], d.pre[v]);
        }
      }
    };
  };

  RegionTests t;
  t.min_tail.assign(n, kNoVertex);
  t.max_tail.assign(n, 0);
  sweep(by_tail(true), t.min_tail);
  sweep(by_tail(false), t.max_tail);

  // The re-entry key, greatest first: a bucket per value -1 .. max depth.
  {
    uint32_t deepest = 0;
    for (uint32_t v = 0; v < n; ++v) deepest = std::max(deepest, d.depth[v]);
    std::vector<int32_t> key(g.arc_count());
    std::vector<uint32_t> start(size_t{deepest} + 3, 0);
    for (uint32_t a = 0; a < g.arc_count(); ++a) {
      const uint32_t w = lca[a];
      key[a] = static_cast<int32_t>(d.depth[w]) - (g.successors.heads[a] == w ? 1 : 0);
      ++start[static_cast<uint32_t>(key[a] + 1) + 1];
    }
    for (size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
    std::vector<uint32_t> order(g.arc_count());
    for (uint32_t a = 0; a < g.arc_count(); ++a) {
      order[start[static_cast<uint32_t>(key[a] + 1)]++] = a;
    }
    work.add(2 * g.arc_count() + deepest);
    t.reentry.assign(n, -1);
    sweep(
        [&](auto&& paint) {
          for (size_t i = order.size(); i-- > 0;) paint(order[i], key[order[i]]);
        },
        t.reentry);
  }

  std::vector<uint32_t> min_head(n, kNoVertex), max_head(n, 0);
  sweep(by_head(true), min_head);
  sweep(by_head(false), max_head);
  t.sole_exit.assign(n, kNoVertex);
  for (uint32_t x = 0; x < n; ++x) {
    if (min_head[x] != kNoVertex && min_head[x] == max_head[x] && !d.dominates(x, g.stop)) {
      t.sole_exit[x] = d.by_pre[min_head[x]];
    }
  }
  work.add(n);
  return t;
}
