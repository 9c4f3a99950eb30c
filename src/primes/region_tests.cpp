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

  // Paints the path from u up to, not including, w with `key`, where no
  // earlier arc painted it.
  LiveAncestors unpainted(d.parent, work);
  bool fresh = true;
  const auto sweep = [&](auto&& for_each_path_in_key_order, auto& result) {
    if (!fresh) unpainted.reset();
    fresh = false;
    for_each_path_in_key_order([&](uint32_t u, uint32_t w, auto key) {
      work.add(1);
      for (uint32_t x = unpainted.nearest(u); x != kNoVertex && d.depth[x] > d.depth[w];
           x = unpainted.kill(x)) {
        result[x] = key;
        work.add(1);
      }
    });
  };

  // For the least and the greatest tail only the tail matters: of its arcs
  // the one whose common ancestor is highest covers what the others cover.
  std::vector<uint32_t> highest(n, kNoVertex);
  for (uint32_t u = 0; u < n; ++u) {
    uint32_t top = u;
    for (uint32_t a = g.successors.first[u]; a < g.successors.first[u + 1]; ++a) {
      if (d.depth[lca[a]] < d.depth[top]) top = lca[a];
    }
    if (top != u) highest[u] = top;
    work.add(g.successors.degree(u) + 1);
  }
  const auto by_tail = [&](bool ascending) {
    return [&, ascending](auto&& paint) {
      for (uint32_t i = 0; i < n; ++i) {
        const uint32_t u = d.by_pre[ascending ? i : n - 1 - i];
        if (highest[u] != kNoVertex) paint(u, highest[u], d.pre[u]);
      }
    };
  };
  // Heads in preorder, for the least head; each arc's tail is its
  // predecessor entry.
  const auto by_head = [&](bool ascending) {
    return [&, ascending](auto&& paint) {
      for (uint32_t i = 0; i < n; ++i) {
        const uint32_t v = d.by_pre[ascending ? i : n - 1 - i];
        for (uint32_t e = predecessors.first[v]; e < predecessors.first[v + 1]; ++e) {
          const uint32_t u = predecessors.heads[e], w = lca[arc_of_predecessor[e]];
          if (w != u) paint(u, w, d.pre[v]);  // else u dominates v: no D(x) left
        }
      }
    };
  };

  RegionTests t;
  t.min_tail.assign(n, kNoVertex);
  t.max_tail.assign(n, 0);
  sweep(by_tail(true), t.min_tail);
  sweep(by_tail(false), t.max_tail);

  // The re-entry key, greatest first: the arcs bucketed by key -1 .. the
  // greatest depth, each with its tail and common ancestor.
  {
    uint32_t deepest = 0;
    for (uint32_t v = 0; v < n; ++v) deepest = std::max(deepest, d.depth[v]);
    const auto key_of = [&](uint32_t a) {
      const uint32_t w = lca[a];
      return static_cast<uint32_t>(d.depth[w] + 1 - (g.successors.heads[a] == w ? 1 : 0));
    };
    std::vector<uint32_t> start(size_t{deepest} + 3, 0);
    for (uint32_t u = 0; u < n; ++u) {
      for (uint32_t a = g.successors.first[u]; a < g.successors.first[u + 1]; ++a) {
        if (lca[a] != u) ++start[key_of(a) + 1];
      }
    }
    for (size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
    std::vector<std::pair<uint32_t, uint32_t>> paths(start.back());  // tail, common ancestor
    std::vector<uint32_t> next(start.begin(), start.end() - 1);
    for (uint32_t u = 0; u < n; ++u) {
      for (uint32_t a = g.successors.first[u]; a < g.successors.first[u + 1]; ++a) {
        if (lca[a] != u) paths[next[key_of(a)]++] = {u, lca[a]};
      }
    }
    work.add(2 * g.arc_count() + deepest);
    t.reentry.assign(n, -1);
    sweep(
        [&](auto&& paint) {
          for (uint32_t k = static_cast<uint32_t>(start.size() - 1); k-- > 0;) {
            for (uint32_t i = start[k]; i < start[k + 1]; ++i) {
              paint(paths[i].first, paths[i].second, static_cast<int32_t>(k) - 1);
            }
          }
        },
        t.reentry);
  }

  // All arcs leaving D(x) enter one vertex exactly when the sum of their
  // heads' preorder numbers is their count times the least of them: the
  // count and the sum are subtree sums, each arc added at its tail and taken
  // off at its common ancestor, so one sweep (for the least head) suffices.
  std::vector<uint32_t> min_head(n, kNoVertex);
  sweep(by_head(true), min_head);
  std::vector<int64_t> leaving(n, 0), head_sum(n, 0);
  for (uint32_t u = 0; u < n; ++u) {
    for (uint32_t a = g.successors.first[u]; a < g.successors.first[u + 1]; ++a) {
      const uint32_t w = lca[a];
      if (w == u) continue;
      const int64_t head = d.pre[g.successors.heads[a]];
      ++leaving[u];
      --leaving[w];
      head_sum[u] += head;
      head_sum[w] -= head;
    }
  }
  for (uint32_t i = n; i-- > 1;) {  // a vertex comes after its parent in preorder
    const uint32_t v = d.by_pre[i];
    leaving[d.parent[v]] += leaving[v];
    head_sum[d.parent[v]] += head_sum[v];
  }
  work.add(g.arc_count() + 2 * size_t{n});
  t.sole_exit.assign(n, kNoVertex);
  for (uint32_t x = 0; x < n; ++x) {
    if (min_head[x] != kNoVertex && head_sum[x] == leaving[x] * min_head[x] &&
        !d.dominates(x, g.stop)) {
      t.sole_exit[x] = d.by_pre[min_head[x]];
    }
  }
  work.add(n);
  return t;
}
