#include "primes/causes.h"

#include <algorithm>
#include <utility>

#include "primes/dominators.h"
#include "primes/live_ancestors.h"
#include "primes/strong_components.h"

namespace {

// Primes up to this many blocks and arcs get every kind of cause looked for.
constexpr size_t kFullAnalysis = 4096;

// One unnamed prime's graph, its blocks numbered 0 (the entry) to k - 1
// (the exit), and the causes found in it.
class PrimeShape {
 public:
  PrimeShape(PrimeDecomposition& d, uint32_t node, std::vector<uint32_t>& local, PrimeWork& work)
      : d_(d), node_(node), blocks_(d.blocks(d.nodes[node])), work_(work) {
    const PrimeNode& prime = d.nodes[node];
    const uint32_t k = prime.nodes;
    for (uint32_t i = 0; i < k; ++i) local[blocks_[i]] = i;
    // The prime's arcs come by tail in block order: the lists are in place.
    succ_.first.assign(size_t{k} + 1, 0);
    succ_.heads.reserve(prime.arcs);
    for (const PrimeArc& arc : d.arcs(prime)) {
      ++succ_.first[local[arc.from] + 1];
      succ_.heads.push_back(local[arc.to]);
    }
    for (uint32_t i = 0; i < k; ++i) succ_.first[i + 1] += succ_.first[i];
    pred_ = reversed(succ_, &arc_of_pred_);
    tail_.resize(succ_.arc_count());
    for (uint32_t u = 0; u < k; ++u) {
      for (uint32_t a = succ_.first[u]; a < succ_.first[u + 1]; ++a) tail_[a] = u;
    }
    work_.add(3 * (size_t{k} + succ_.arc_count()));
  }

  void find() {
    const size_t before = d_.causes.size();
    loops();
    // A large prime is named by its loops when they name it: the acyclic
    // analysis costs two more dominator trees of the whole prime, for
    // causes nobody reads among thousands of blocks.
    if (d_.causes.size() == before || succ_.vertex_count() + succ_.arc_count() <= kFullAnalysis) {
      decisions();
    }
    if (d_.causes.size() == before) {
      add(CauseKind::kOtherShape, {blocks_.begin(), blocks_.end()}, {});
    }
  }

 private:
  uint32_t k() const { return succ_.vertex_count(); }

  // A cause naming these blocks and the arcs at these positions of succ_.
  void add(CauseKind kind, const std::vector<uint32_t>& vertices,
           const std::vector<uint32_t>& arc_positions) {
    work_.add(vertices.size() + arc_positions.size() + 1);
    d_.causes.push_back({node_, kind, static_cast<uint32_t>(d_.cause_vertex_list.size()),
                         static_cast<uint32_t>(vertices.size()),
                         static_cast<uint32_t>(d_.cause_arc_list.size()),
                         static_cast<uint32_t>(arc_positions.size())});
    d_.cause_vertex_list.insert(d_.cause_vertex_list.end(), vertices.begin(), vertices.end());
    for (const uint32_t a : arc_positions) d_.cause_arc_list.push_back(arc(a));
  }
  uint32_t block(uint32_t v) const { return blocks_[v]; }
  PrimeArc arc(uint32_t a) const { return {blocks_[tail_[a]], blocks_[succ_.heads[a]]}; }

  void loops() {
    const StrongComponents parts = strong_components(succ_, work_);
    std::vector<std::vector<uint32_t>> members(parts.count);
    for (uint32_t v = 0; v < k(); ++v) members[parts.component[v]].push_back(v);
    // Loops in block order of their first block.
    std::vector<uint32_t> order;
    for (uint32_t v = 0; v < k(); ++v) {
      const uint32_t c = parts.component[v];
      if (members[c].size() >= 2 && members[c][0] == v) order.push_back(c);
    }
    std::vector<uint32_t> component(parts.component);
    tangled_.assign(k(), kNoVertex);
    const bool large = succ_.vertex_count() + succ_.arc_count() > kFullAnalysis;
    for (const uint32_t c : order) {
      const size_t before = d_.causes.size();
      const uint32_t head = loop(members[c], [&](uint32_t v) { return component[v] == c; });
      if (head != kNoVertex) {
        if (!large || d_.causes.size() == before) inner_loops(members[c], head, c, component);
        continue;
      }
      for (const uint32_t v : members[c]) tangled_[v] = c;
    }
  }

  // The loops inside `loop` once its arcs back to its head are gone: one
  // level down, so that each arc is read twice at most.
  void inner_loops(const std::vector<uint32_t>& loop_members, uint32_t head, uint32_t c,
                   std::vector<uint32_t>& component) {
    // Scratch of the prime's size, made once and reset where it was used:
    // a prime may hold as many loops as blocks.
    index_.resize(k(), kNoVertex);
    inner_.resize(k(), kNoVertex);
    ArcLists inside;
    for (uint32_t i = 0; i < loop_members.size(); ++i) index_[loop_members[i]] = i;
    for (const uint32_t v : loop_members) {
      for (const uint32_t w : succ_.of(v)) {
        if (component[w] == c && w != head) inside.heads.push_back(index_[w]);
      }
      inside.first.push_back(static_cast<uint32_t>(inside.heads.size()));
    }
    for (const uint32_t v : loop_members) index_[v] = kNoVertex;
    const StrongComponents parts = strong_components(inside, work_);
    std::vector<std::vector<uint32_t>> members(parts.count);
    for (uint32_t i = 0; i < loop_members.size(); ++i) {
      members[parts.component[i]].push_back(loop_members[i]);
    }
    for (uint32_t i = 0; i < loop_members.size(); ++i) {
      const uint32_t inner = parts.component[i];
      if (members[inner].size() < 2 || members[inner][0] != loop_members[i]) continue;
      for (const uint32_t v : members[inner]) inner_[v] = inner;
      loop(members[inner], [&](uint32_t v) { return inner_[v] == inner; });
      for (const uint32_t v : members[inner]) inner_[v] = kNoVertex;
    }
  }

  // The causes of one loop, given its blocks in block order; returns its
  // head, or kNoVertex when it has none.
  template <typename Inside>
  uint32_t loop(const std::vector<uint32_t>& members, Inside inside) {
    std::vector<uint32_t> entries, leaving_from;
    std::vector<uint32_t> entering, exits;  // arc positions
    for (const uint32_t v : members) {
      bool entered = v == 0;
      for (uint32_t e = pred_.first[v]; e < pred_.first[v + 1]; ++e) {
        if (inside(pred_.heads[e])) continue;
        entered = true;
        entering.push_back(arc_of_pred_[e]);
      }
      if (entered) entries.push_back(v);
      bool leaves = false;
      for (uint32_t a = succ_.first[v]; a < succ_.first[v + 1]; ++a) {
        if (inside(succ_.heads[a])) continue;
        leaves = true;
        exits.push_back(a);
      }
      if (leaves) leaving_from.push_back(v);
      work_.add(pred_.degree(v) + succ_.degree(v) + 1);
    }
    uint32_t head = kNoVertex;
    if (entries.size() == 1) {
      head = entries[0];
    } else {
      std::vector<uint32_t> testing;  // entries that also leave, as a loop's test does
      for (const uint32_t e : entries) {
        if (std::binary_search(leaving_from.begin(), leaving_from.end(), e)) testing.push_back(e);
      }
      if (testing.size() == 1) {
        head = testing[0];
        std::vector<uint32_t> vertices{block(head)};
        for (const uint32_t e : entries) {
          if (e != head) vertices.push_back(block(e));
        }
        std::vector<uint32_t> arcs;
        for (const uint32_t a : entering) {
          if (succ_.heads[a] != head) arcs.push_back(a);
        }
        add(CauseKind::kJumpIntoLoop, vertices, arcs);
      } else {
        std::vector<uint32_t> vertices;
        for (const uint32_t e : entries) vertices.push_back(block(e));
        add(CauseKind::kLoopWithSeveralEntries, vertices, entering);
      }
    }
    std::vector<uint32_t> vertices;
    if (head != kNoVertex) vertices.push_back(block(head));
    for (const uint32_t v : leaving_from) {
      if (v != head) vertices.push_back(block(v));
    }
    if (exits.size() >= 2) {
      add(CauseKind::kLoopWithSeveralExits, vertices, exits);
      return head;
    }
    if (head == kNoVertex || exits.size() != 1) return head;
    // One exit: a loop's test, at its head (while) or in a block that leads
    // back to it (repeat), has one way on in the loop; any other exit
    // leaves from the middle.
    const uint32_t from = tail_[exits[0]];
    uint32_t ways_on = 0;
    bool leads_to_head = false;
    for (const uint32_t w : succ_.of(from)) {
      if (!inside(w)) continue;
      ++ways_on;
      leads_to_head = leads_to_head || w == head;
    }
    if ((from != head && !leads_to_head) || ways_on > 1) {
      add(CauseKind::kLoopExitedFromMiddle, vertices, exits);
    }
    return head;
  }

  void decisions() {
    const uint32_t n = k();
    const uint32_t end = n;  // the virtual end
    // Arcs back to an open block of a depth-first walk from the entry.
    std::vector<bool> back(succ_.arc_count(), false), open(n, false), seen(n, false);
    {
      std::vector<std::pair<uint32_t, uint32_t>> stack{{0, succ_.first[0]}};
      open[0] = seen[0] = true;
      while (!stack.empty()) {
        auto& [v, next] = stack.back();
        if (next == succ_.first[v + 1]) {
          open[v] = false;
          stack.pop_back();
          continue;
        }
        const uint32_t a = next++;
        const uint32_t w = succ_.heads[a];
        if (open[w]) back[a] = true;
        if (seen[w]) continue;
        open[w] = seen[w] = true;
        stack.emplace_back(w, succ_.first[w]);
      }
      work_.add(n + succ_.arc_count());
    }
    // The acyclic rest, and the virtual end after each block it leaves
    // without successors.
    ArcLists forward;
    std::vector<uint32_t> real;  // each arc of `forward`'s position in succ_, or kNoVertex
    forward.first.assign(size_t{n} + 2, 0);
    for (uint32_t v = 0; v < n; ++v) {
      for (uint32_t a = succ_.first[v]; a < succ_.first[v + 1]; ++a) {
        if (back[a]) continue;
        forward.heads.push_back(succ_.heads[a]);
        real.push_back(a);
      }
      if (forward.heads.size() == forward.first[v]) {
        forward.heads.push_back(end);
        real.push_back(kNoVertex);
      }
      forward.first[v + 1] = static_cast<uint32_t>(forward.heads.size());
    }
    forward.first[n + 1] = static_cast<uint32_t>(forward.heads.size());
    std::vector<uint32_t> arc_of_back;
    const ArcLists backward = reversed(forward, &arc_of_back);
    const std::vector<uint32_t> idom = immediate_dominators(forward, backward, 0, work_);
    const std::vector<uint32_t> ipdom = immediate_dominators(backward, forward, end, work_);
    work_.add(2 * (size_t{n} + forward.arc_count()));

    // Condition chains: a pair of decisions that would fold.
    std::vector<bool> explained(succ_.arc_count(), false), jumped_into(n, false);
    const auto find_arc = [&](uint32_t u, uint32_t w) {
      for (uint32_t a = succ_.first[u]; a < succ_.first[u + 1]; ++a) {
        if (succ_.heads[a] == w) return a;
      }
      return kNoVertex;
    };
    for (uint32_t u = 0; u < n; ++u) {
      if (succ_.degree(u) != 2) continue;
      for (const bool first : {true, false}) {
        const uint32_t v = succ_.of(u)[first ? 0 : 1], w = succ_.of(u)[first ? 1 : 0];
        if (v == 0 || succ_.degree(v) != 2 || pred_.degree(v) != 1) continue;
        const uint32_t vw = find_arc(v, w);
        if (vw == kNoVertex) continue;
        const uint32_t z = succ_.heads[succ_.first[v]] == w ? succ_.heads[succ_.first[v] + 1]
                                                            : succ_.heads[succ_.first[v]];
        if (z == u) continue;
        const uint32_t uw = find_arc(u, w);
        explained[vw] = explained[uw] = true;
        jumped_into[w] = true;
        add(CauseKind::kConditionChain, {block(u), block(v), block(w)}, {find_arc(u, v), uw, vw});
      }
    }
    // Jumps into decisions, one cause per decision jumped into.
    std::vector<std::vector<uint32_t>> jumps(n);
    for (uint32_t i = 0; i < forward.arc_count(); ++i) {
      const uint32_t a = real[i];
      if (a == kNoVertex || explained[a]) continue;
      const uint32_t u = tail_[a], w = succ_.heads[a];
      if (idom[w] == u || ipdom[u] == w) continue;
      // Within a loop entered at several blocks, told already, every
      // order of its blocks is as good as another.
      if (tangled_[u] != kNoVertex && tangled_[u] == tangled_[w]) continue;
      jumped_into[w] = true;
      jumps[idom[w]].push_back(a);
    }
    std::vector<uint32_t> listed(n, kNoVertex);  // the decision whose cause names a head
    for (uint32_t decision = 0; decision < n; ++decision) {
      if (jumps[decision].empty()) continue;
      std::vector<uint32_t> vertices{block(decision)};
      for (const uint32_t a : jumps[decision]) {
        const uint32_t w = succ_.heads[a];
        if (listed[w] != decision) vertices.push_back(block(w));
        listed[w] = decision;
      }
      add(CauseKind::kJumpIntoDecision, vertices, jumps[decision]);
    }
    // Joins that their decision's branches pass by.
    std::vector<bool> broken(n + 1, false), passed(n + 1, false);
    std::vector<std::vector<uint32_t>> joins(n);  // each decision's passed joins
    for (uint32_t v = 1; v < n; ++v) {
      if (backward.degree(v) < 2 || jumped_into[v] || tangled_[v] != kNoVertex) continue;
      const uint32_t decision = idom[v];
      const uint32_t meet = ipdom[decision];
      if (meet == v || meet == end) continue;
      broken[v] = true;
      passed[decision] = true;
      joins[decision].push_back(block(v));
    }
    // A walk down the dominator tree keeps, for each block j, the nearest
    // decision above whose branches really meet at j, and for each
    // decision how many of its passed joins are above: an arc into j from
    // inside that decision and outside its joins goes round them.
    const DominatorTree tree = dominator_tree(idom, 0, work_);
    std::vector<uint32_t> active(n + 1, kNoVertex), inside_join(n + 1, 0);
    std::vector<std::vector<uint32_t>> early(n);
    std::vector<std::pair<uint32_t, bool>> walk{{0, false}};
    std::vector<uint32_t> saved(n + 1, kNoVertex);
    while (!walk.empty()) {
      const auto [v, leaving] = walk.back();
      walk.pop_back();
      if (leaving) {
        if (passed[v]) active[ipdom[v]] = saved[v];
        if (broken[v]) --inside_join[idom[v]];
        continue;
      }
      if (passed[v]) {
        saved[v] = active[ipdom[v]];
        active[ipdom[v]] = v;
      }
      if (broken[v]) ++inside_join[idom[v]];
      if (v < n) {
        for (uint32_t a = succ_.first[v]; a < succ_.first[v + 1]; ++a) {
          const uint32_t around = active[succ_.heads[a]];
          if (back[a] || around == kNoVertex || inside_join[around] != 0) continue;
          early[around].push_back(a);
        }
        work_.add(succ_.degree(v));
      }
      walk.push_back({v, true});
      for (const uint32_t c : tree.children.of(v)) walk.push_back({c, false});
      work_.add(tree.children.degree(v) + 1);
    }
    for (uint32_t decision = 0; decision < n; ++decision) {
      if (early[decision].empty()) continue;
      std::vector<uint32_t> vertices{block(decision)};
      vertices.insert(vertices.end(), joins[decision].begin(), joins[decision].end());
      vertices.push_back(block(ipdom[decision]));
      add(CauseKind::kEarlyExit, vertices, early[decision]);
    }
  }

  PrimeDecomposition& d_;
  uint32_t node_;
  std::span<const uint32_t> blocks_;
  PrimeWork& work_;
  ArcLists succ_, pred_;
  std::vector<uint32_t> arc_of_pred_, tail_;
  std::vector<uint32_t> tangled_;        // each block's loop when that loop has several entries
  std::vector<uint32_t> index_, inner_;  // scratch of inner_loops
};

}  // namespace

void name_causes(PrimeDecomposition& d, PrimeWork& work) {
  std::vector<uint32_t> local(d.graph.vertex_count(), 0);
  for (uint32_t node = 0; node < d.nodes.size(); ++node) {
    const PrimeNode& n = d.nodes[node];
    if (n.kind != PrimeNodeKind::kPrime || n.name != PrimeName::kUnnamed) continue;
    PrimeShape(d, node, local, work).find();
  }
}
