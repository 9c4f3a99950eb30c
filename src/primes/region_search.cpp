#include "primes/region_search.h"

#include <cassert>
#include <span>
#include <utility>

#include "primes/dominators.h"
#include "primes/live_ancestors.h"
#include "primes/region_tests.h"

namespace {

// What the current, partly contracted graph is made of, besides the input's
// arcs: a vertex that is the entry of a contracted region has one arc, to
// the region's exit, carrying the region's node, and one child in the
// dominator tree (the exit) or none (when the region was all it dominated).
constexpr uint32_t kOriginalChildren = UINT32_MAX - 1;

class Search {
 public:
  Search(const AnalysedGraph& g, PrimeWork& work)
      : g_(g),
        work_(work),
        predecessors_(reversed(g.successors, &arc_of_predecessor_)),
        dominators_(dominator_tree(immediate_dominators(g.successors, predecessors_, g.start, work),
                                   g.start, work)),
        post_dominator_(immediate_dominators(predecessors_, g.successors, g.stop, work)),
        tests_(region_tests(g, predecessors_, arc_of_predecessor_, dominators_, work)),
        exits_(post_dominator_, work),
        exit_of_(g.vertex_count(), kNoVertex),
        node_of_(g.vertex_count(), kNoVertex),
        children_(g.vertex_count(), kOriginalChildren),
        gone_(g.vertex_count(), false),
        local_(g.vertex_count(), kNoVertex) {
    // What a run can make at most: a node per vertex and per arc that
    // becomes a child, each vertex listed once as absorbed and each region's
    // entry and exit once more.
    const size_t n = g.vertex_count();
    tree_.nodes.reserve(2 * n);
    tree_.next_part.reserve(2 * n);
    tree_.blocks.reserve(3 * n);
    tree_.arcs.reserve(g.arc_count() + n);
  }

  ProtoTree run() {
    const uint32_t n = g_.vertex_count();
    // Reverse preorder takes every vertex after all it dominates.
    for (uint32_t i = n; i-- > 0;) {
      const uint32_t x = dominators_.by_pre[i];
      walk(x);
      const uint32_t h = tests_.sole_exit[x];
      if (h != kNoVertex && !(current_children(x).empty() && out_degree(x) == 1)) {
        contract(x, h, /*whole_subtree=*/true);
      }
    }
    assert(exit_of_[g_.start] == g_.stop ||
           (out_degree(g_.start) == 1 && g_.successors.of(g_.start)[0] == g_.stop));
    tree_.root = node_on_arc(g_.start, g_.stop);
    return std::move(tree_);
  }

 private:
  // The regions D(x) - D(y) for x's exits y in D(x), nearest first.
  void walk(uint32_t x) {
    const DominatorTree& d = dominators_;
    for (uint32_t y = exits_.nearest_above(x); y != kNoVertex;) {
      work_.add(1);
      if (!d.dominates(x, y)) return;
      // Every arc leaving D(x) leaves from D(y); this fails for all farther y
      // once it fails.
      if (!(d.pre[y] <= tests_.min_tail[x] && tests_.max_tail[x] < d.pre[y] + d.size[y])) return;
      if (out_degree(x) == 1 && only_head(x) == y) {
        y = exits_.nearest_above(y);
        continue;
      }
      if (static_cast<int64_t>(d.depth[x]) <= tests_.reentry[y]) {
        // An arc from D(y) enters D(x) - D(y) past x: y is no exit for x,
        // nor for any of x's dominators, the only entries left that y's
        // D(y) lies in.
        y = drop_exit(y);
        continue;
      }
      contract(x, y, /*whole_subtree=*/false);
      y = exits_.nearest_above(y);
    }
  }

  std::span<const uint32_t> current_children(uint32_t v) const {
    if (children_[v] == kOriginalChildren) return dominators_.children.of(v);
    if (children_[v] == kNoVertex) return {};
    return {&children_[v], 1};
  }
  uint32_t out_degree(uint32_t v) const {
    return exit_of_[v] != kNoVertex ? 1 : g_.successors.degree(v);
  }
  uint32_t only_head(uint32_t v) const {
    return exit_of_[v] != kNoVertex ? exit_of_[v] : g_.successors.of(v)[0];
  }
  // Takes v out of the exits still possible; returns the next one above.
  uint32_t drop_exit(uint32_t v) {
    if (gone_[v]) return exits_.nearest_above(v);
    gone_[v] = true;
    return exits_.kill(v);
  }

  uint32_t new_node(const ProtoNode& node) {
    tree_.nodes.emplace_back(node);
    tree_.next_part.push_back(kNoVertex);
    return static_cast<uint32_t>(tree_.nodes.size() - 1);
  }
  // The node on the arc u -> v of the current graph: the region contracted
  // into it, or a new P1.
  uint32_t node_on_arc(uint32_t u, uint32_t v) {
    if (exit_of_[u] != kNoVertex) return node_of_[u];
    return new_node({.kind = PrimeNodeKind::kP1, .shape = {}, .entry = u, .exit = v});
  }
  // The sequence of a's parts, then b's; a sequence given is extended.
  uint32_t concatenate(uint32_t a, uint32_t b) {
    ProtoNode& na = tree_.nodes[a];
    ProtoNode& nb = tree_.nodes[b];
    const bool a_seq = na.kind == PrimeNodeKind::kSequence;
    const bool b_seq = nb.kind == PrimeNodeKind::kSequence;
    if (a_seq) {
      tree_.next_part[na.last] = b_seq ? nb.first : b;
      na.last = b_seq ? nb.last : b;
      na.exit = nb.exit;
      return a;
    }
    if (b_seq) {
      tree_.next_part[a] = nb.first;
      nb.first = a;
      nb.entry = na.entry;
      return b;
    }
    const ProtoNode both{.kind = PrimeNodeKind::kSequence,
                         .shape = {},
                         .entry = na.entry,
                         .exit = nb.exit,
                         .first = a,
                         .last = b};
    const uint32_t s = new_node(both);
    tree_.next_part[a] = b;
    return s;
  }

  // The commonest region, two arcs in a row (x -> z -> y with z x's only
  // dominator-tree child and y z's), contracted without listing it.
  bool sequence(uint32_t x, uint32_t y) {
    if (out_degree(x) != 1) return false;
    const uint32_t z = only_head(x);
    if (z == y || out_degree(z) != 1 || only_head(z) != y) return false;
    const auto x_children = current_children(x), z_children = current_children(z);
    if (x_children.size() != 1 || x_children[0] != z || z_children.size() != 1 ||
        z_children[0] != y) {
      return false;
    }
    const uint32_t node = concatenate(node_on_arc(x, z), node_on_arc(z, y));
    drop_exit(z);
    exit_of_[x] = y;
    node_of_[x] = node;
    children_[x] = y;
    work_.add(3);
    return true;
  }

  // Contracts the region entered at x and left at y: the current dominator
  // subtree of x, without y's when y is in it.
  void contract(uint32_t x, uint32_t y, bool whole_subtree) {
    if (!whole_subtree && sequence(x, y)) return;
    region_.assign(1, x);
    for (size_t i = 0; i < region_.size(); ++i) {
      for (const uint32_t c : current_children(region_[i])) {
        if (whole_subtree || c != y) region_.push_back(c);
      }
    }
    const uint32_t k = static_cast<uint32_t>(region_.size()) + 1;
    for (uint32_t i = 0; i < region_.size(); ++i) local_[region_[i]] = i;
    local_[y] = k - 1;
    // The region's arcs by local tail, and their heads by local number.
    first_.assign(1, 0);
    heads_.clear();
    const auto inside = [&](uint32_t w) {
      return w == y || (local_[w] < region_.size() && region_[local_[w]] == w);
    };
    for (const uint32_t u : region_) {
      const std::span<const uint32_t> out = exit_of_[u] != kNoVertex
                                                ? std::span<const uint32_t>(&exit_of_[u], 1)
                                                : g_.successors.of(u);
      for (const uint32_t w : out) {
        assert(inside(w) && "every arc of a region stays in it or enters its exit");
        heads_.push_back(local_[w]);
      }
      first_.push_back(static_cast<uint32_t>(heads_.size()));
    }
    first_.push_back(static_cast<uint32_t>(heads_.size()));  // the exit's: none
    (void)inside;
    work_.add(k + heads_.size());
    const RegionShape shape = classify_region(k, first_, heads_);

    uint32_t node;
    if (shape.sequence) {
      const uint32_t z = region_[1];
      node = concatenate(node_on_arc(x, z), node_on_arc(z, y));
    } else {
      ProtoNode prime{.kind = PrimeNodeKind::kPrime, .shape = shape, .entry = x, .exit = y};
      prime.first_block = static_cast<uint32_t>(tree_.blocks.size());
      prime.block_count = k;
      tree_.blocks.insert(tree_.blocks.end(), region_.begin(), region_.end());
      tree_.blocks.push_back(y);
      prime.first_arc = static_cast<uint32_t>(tree_.arcs.size());
      prime.arc_count = static_cast<uint32_t>(heads_.size());
      for (uint32_t i = 0; i < region_.size(); ++i) {
        const uint32_t u = region_[i];
        const bool procedure = first_[i + 1] - first_[i] == 1;
        for (uint32_t a = first_[i]; a < first_[i + 1]; ++a) {
          const uint32_t head = heads_[a] == k - 1 ? y : region_[heads_[a]];
          tree_.arcs.push_back({u, head, procedure ? node_on_arc(u, head) : kNoVertex});
        }
      }
      node = new_node(prime);
    }
    for (size_t i = 1; i < region_.size(); ++i) drop_exit(region_[i]);
    exit_of_[x] = y;
    node_of_[x] = node;
    children_[x] = whole_subtree ? kNoVertex : y;
  }

  const AnalysedGraph& g_;
  PrimeWork& work_;
  std::vector<uint32_t> arc_of_predecessor_;
  ArcLists predecessors_;
  DominatorTree dominators_;
  std::vector<uint32_t> post_dominator_;
  RegionTests tests_;
  LiveAncestors exits_;  // over the post-dominator tree: the exits still possible
  std::vector<uint32_t> exit_of_, node_of_, children_;
  std::vector<bool> gone_;  // contracted away or dead, and out of exits_
  ProtoTree tree_;
  // Scratch for one contraction: the region's vertices, their local numbers
  // (stale outside the region), its arcs.
  std::vector<uint32_t> region_, local_, first_, heads_;
};

}  // namespace

ProtoTree search_regions(const AnalysedGraph& g, PrimeWork& work) { return Search(g, work).run(); }
