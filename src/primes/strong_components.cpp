/*
 * Finds strongly connected components in one depth-first pass, with the recursion held in `path`
 * and a per-vertex arc cursor, so long paths cannot exhaust the call stack.
 */
#include "primes/strong_components.h"

#include <algorithm>

StrongComponents strong_components(const ArcLists& successors, PrimeWork& work) {
  constexpr uint32_t kUnvisited = UINT32_MAX;
  const uint32_t n = successors.vertex_count();
  StrongComponents result;
  // Until its component is complete a vertex keeps kUnvisited here, which is how an already
  // indexed vertex is known to be still on `open`.
  result.component.assign(n, kUnvisited);
  std::vector<uint32_t> index(n, kUnvisited), low(n), next_arc(n);
  std::vector<uint32_t> open;  // vertices of components not yet complete
  std::vector<uint32_t> path;  // the depth-first path
  uint32_t counter = 0;
  for (uint32_t root = 0; root < n; ++root) {
    if (index[root] != kUnvisited) continue;
    path.push_back(root);
    index[root] = low[root] = counter++;
    next_arc[root] = successors.first[root];
    open.push_back(root);
    while (!path.empty()) {
      const uint32_t v = path.back();
      if (next_arc[v] < successors.first[v + 1]) {
        const uint32_t w = successors.heads[next_arc[v]++];
        work.add(1);
        if (index[w] == kUnvisited) {
          index[w] = low[w] = counter++;
          next_arc[w] = successors.first[w];
          open.push_back(w);
          path.push_back(w);
        } else if (result.component[w] == kUnvisited) {
          low[v] = std::min(low[v], index[w]);
        }
        continue;
      }
      path.pop_back();
      // A finished component leaves the parent unchanged, since its low exceeds the parent's
      // index.
      if (!path.empty()) low[path.back()] = std::min(low[path.back()], low[v]);
      if (low[v] != index[v]) continue;
      uint32_t w;
      // With arcs 0->1, 1->0 and 1->2, vertex 2 closes first as component 0, then 1 and 0 pop
      // together as component 1.
      do {
        w = open.back();
        open.pop_back();
        result.component[w] = result.count;
      } while (w != v);
      ++result.count;
    }
  }
  work.add(n);
  return result;
}
