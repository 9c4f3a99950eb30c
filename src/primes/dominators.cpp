/*
 * Finds the immediate dominators of a graph whose root reaches every vertex, and turns such a
 * parent array into a tree with child lists, depths, preorder positions and subtree sizes. The
 * search numbers vertices depth first, then handles the numbers from the highest down, asking the
 * forest for the least semidominator on tree paths linked so far. Forest and search share one semi
 * array, so semi[w] must be final before w is linked.
 */
#include "primes/dominators.h"

#include <cassert>
#include <utility>

#include "primes/live_ancestors.h"

namespace {

// Lengauer and Tarjan's forest, in depth-first numbers 1..n with 0 as the
// sentinel whose semi, label and size are 0. `eval` and `link` are the
// paper's sophisticated versions: linking by subtree size keeps the
// compressed paths balanced.
class Forest {
 public:
  Forest(uint32_t n, std::vector<uint32_t>& semi, PrimeWork& work)
      : semi_(semi),
        ancestor_(n + 1, 0),
        label_(n + 1),
        child_(n + 1, 0),
        size_(n + 1, 1),
        work_(work) {
    for (uint32_t i = 0; i <= n; ++i) label_[i] = i;
    size_[0] = 0;
  }

  // A linked vertex gets its path compressed first. Compression stops just below the top of the
  // tree, so the top's own label still has to be compared here.
  uint32_t eval(uint32_t v) {
    if (ancestor_[v] == 0) return label_[v];
    compress(v);
    return semi_[label_[ancestor_[v]]] >= semi_[label_[v]] ? label_[v] : label_[ancestor_[v]];
  }

  void link(uint32_t v, uint32_t w) {
    uint32_t s = w;
    // The sentinel ends this walk: semi 0 is below every real number, so the test fails once
    // child_[s] is 0.
    while (semi_[label_[w]] < semi_[label_[child_[s]]]) {
      const uint32_t c = child_[s];
      // Of two neighbouring subtrees the larger stays on top. With size_[s] 3, size_[c] 1 and no
      // further child, 3 >= 2 hangs c under s; with size_[c] 2, 3 < 4 hangs s under c, which takes
      // over size 3.
      if (size_[s] + size_[child_[c]] >= 2 * size_[c]) {
        ancestor_[c] = s;
        child_[s] = child_[c];
      } else {
        size_[c] = size_[s];
        s = ancestor_[s] = c;
      }
      work_.add(1);
    }
    label_[s] = label_[w];
    size_[v] += size_[w];
    // True when v's tree was smaller than w's before the addition. The larger chain then stays as
    // v's child chain and only the smaller one is hung directly under v.
    if (size_[v] < 2 * size_[w]) std::swap(s, child_[v]);
    while (s != 0) {
      ancestor_[s] = v;
      s = child_[s];
      work_.add(1);
    }
  }

 private:
  // The recursion of the paper, with a stack: compress the ancestors'
  // paths first, from the top down.
  void compress(uint32_t v) {
    path_.clear();
    for (uint32_t x = v; ancestor_[ancestor_[x]] != 0; x = ancestor_[x]) path_.push_back(x);
    work_.add(path_.size() + 1);
    while (!path_.empty()) {
      const uint32_t x = path_.back();
      path_.pop_back();
      const uint32_t a = ancestor_[x];
      if (semi_[label_[a]] < semi_[label_[x]]) label_[x] = label_[a];
      ancestor_[x] = ancestor_[a];
    }
  }

  std::vector<uint32_t>& semi_;
  std::vector<uint32_t> ancestor_, label_, child_, size_;
  std::vector<uint32_t> path_;
  PrimeWork& work_;
};

}  // namespace

std::vector<uint32_t> immediate_dominators(const ArcLists& successors, const ArcLists& predecessors,
                                           uint32_t root, PrimeWork& work) {
  const uint32_t n = successors.vertex_count();
  std::vector<uint32_t> number(n, 0);      // depth-first number, 0 for none yet
  std::vector<uint32_t> vertex(n + 1, 0);  // the vertex of each number
  std::vector<uint32_t> parent(n + 1, 0);  // the tree parent's number
  {
    std::vector<std::pair<uint32_t, uint32_t>> stack;  // vertex, next arc
    uint32_t count = 0;
    number[root] = ++count;
    vertex[count] = root;
    stack.emplace_back(root, successors.first[root]);
    while (!stack.empty()) {
      auto& [v, next] = stack.back();
      if (next == successors.first[v + 1]) {
        stack.pop_back();
        continue;
      }
      // The arc index advances before the push, since growing the stack can invalidate the
      // references v and next.
      const uint32_t w = successors.heads[next++];
      if (number[w] != 0) continue;
      number[w] = ++count;
      vertex[count] = w;
      parent[count] = number[v];
      stack.emplace_back(w, successors.first[w]);
    }
    assert(count == n && "the root reaches every vertex");
    work.add(n + successors.arc_count());
  }

  std::vector<uint32_t> semi(n + 1), dom(n + 1, 0);
  for (uint32_t i = 0; i <= n; ++i) semi[i] = i;
  std::vector<uint32_t> bucket_head(n + 1, 0), bucket_next(n + 1, 0);
  Forest forest(n, semi, work);
  for (uint32_t w = n; w >= 2; --w) {
    // A predecessor numbered below w is not linked yet and answers with itself; a higher one
    // answers with the least semi on its path. For arcs A>B, A>C, B>D, C>D numbered A1 B2 D3 C4, D
    // gets 2 from B, then 1 through C.
    for (const uint32_t p : predecessors.of(vertex[w])) {
      const uint32_t u = forest.eval(number[p]);
      if (semi[u] < semi[w]) semi[w] = semi[u];
    }
    work.add(predecessors.degree(vertex[w]) + 1);
    // Each vertex waits in exactly one bucket, that of its semidominator, so a single next link
    // per vertex is enough.
    bucket_next[w] = bucket_head[semi[w]];
    bucket_head[semi[w]] = w;
    forest.link(parent[w], w);
    for (uint32_t v = bucket_head[parent[w]]; v != 0; v = bucket_next[v]) {
      const uint32_t u = forest.eval(v);
      dom[v] = semi[u] < semi[v] ? u : parent[w];
      work.add(1);
    }
    bucket_head[parent[w]] = 0;
  }
  // Ascending order matters: dom[w] is a lower number, so its own entry is already final when it
  // is copied.
  for (uint32_t w = 2; w <= n; ++w) {
    if (dom[w] != semi[w]) dom[w] = dom[dom[w]];
  }
  std::vector<uint32_t> idom(n, kNoVertex);
  for (uint32_t w = 2; w <= n; ++w) idom[vertex[w]] = vertex[dom[w]];
  work.add(n);
  return idom;
}

// The parent array must hold kNoVertex for the root alone. Descendants of v fill the preorder
// positions from pre[v] to pre[v] + size[v] - 1: with parents {none, 0, 0, 1} the order is 0 1 3
// 2, and vertex 1 with size 2 covers positions 1 and 2.
DominatorTree dominator_tree(std::vector<uint32_t> parent, uint32_t root, PrimeWork& work) {
  const uint32_t n = static_cast<uint32_t>(parent.size());
  DominatorTree t;
  t.children.first.assign(size_t{n} + 1, 0);
  for (uint32_t v = 0; v < n; ++v) {
    if (parent[v] != kNoVertex) ++t.children.first[parent[v] + 1];
  }
  for (uint32_t v = 0; v < n; ++v) t.children.first[v + 1] += t.children.first[v];
  t.children.heads.resize(n == 0 ? 0 : n - 1);
  {
    std::vector<uint32_t> next(t.children.first.begin(), t.children.first.end() - 1);
    for (uint32_t v = 0; v < n; ++v) {
      if (parent[v] != kNoVertex) t.children.heads[next[parent[v]]++] = v;
    }
  }
  t.depth.assign(n, 0);
  t.pre.assign(n, 0);
  t.size.assign(n, 1);
  t.by_pre.resize(n);
  uint32_t count = 0;
  std::vector<uint32_t> stack{root};
  while (!stack.empty()) {
    const uint32_t v = stack.back();
    stack.pop_back();
    t.pre[v] = count;
    t.by_pre[count++] = v;
    const auto kids = t.children.of(v);
    // Pushed in reverse so that children are popped, and numbered, in vertex order.
    for (size_t i = kids.size(); i-- > 0;) {
      t.depth[kids[i]] = t.depth[v] + 1;
      stack.push_back(kids[i]);
    }
  }
  assert(count == n && "every vertex hangs from the root");
  // Sizes from the leaves up: a vertex comes after its parent in preorder.
  for (uint32_t i = n; i-- > 1;) {
    const uint32_t v = t.by_pre[i];
    t.size[parent[v]] += t.size[v];
  }
  t.parent = std::move(parent);
  work.add(3 * size_t{n});
  return t;
}
