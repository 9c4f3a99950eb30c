/*
 * Checks a prime decomposition against the input graph it was made from, and describes each
 * mismatch on a line of its own. Expected values are worked out here again, by plain and slower
 * means, and compared with the stored ones. The analysed graph comes first, then its size against
 * the input, then the shape of the tree; what follows indexes by those results, so a failure in
 * these stages ends the run. The later checks all append to the same stream, and one run can
 * report many problems.
 */
#include "testkit/prime_checks.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "io/byte_stream.h"
#include "primes/prime_line.h"
#include "primes/prime_work.h"

namespace {

using ArcSet = std::set<std::pair<uint32_t, uint32_t>>;

// Which vertices a walk along `out` from `start` reaches.
std::vector<bool> reached_from(const std::vector<std::vector<uint32_t>>& out, uint32_t start) {
  // The callers use different numberings: input blocks from 1, with index 0 unused, and places
  // within a prime from 0. Vertices are marked when pushed, so none is stacked twice, even in a
  // loop.
  std::vector<bool> reached(out.size(), false);
  std::vector<uint32_t> stack{start};
  reached[start] = true;
  while (!stack.empty()) {
    const uint32_t v = stack.back();
    stack.pop_back();
    for (const uint32_t w : out[v]) {
      if (!reached[w]) {
        reached[w] = true;
        stack.push_back(w);
      }
    }
  }
  return reached;
}

// Keeps references to both arguments, which must outlive it. Meant for one run, since the problem
// stream is not cleared.
class Checker {
 public:
  Checker(const GraphData& input, const PrimeDecomposition& d) : input_(input), d_(d) {}

  std::string run() {
    graph();
    if (!problems_.str().empty()) return problems_.str();  // the rest reads the graph
    input_accounting();
    // Also false when input_accounting() has reported something, because tree_shape() answers for
    // the whole stream so far. The checks below therefore start from an empty stream.
    if (!tree_shape()) return problems_.str();
    recomposition();
    complexity();
    printed();
    causes();
    conditions();
    if (kCountsPrimeWork && d_.work > PrimeWork::bound(input_.vertex_count, input_.arcs.size())) {
      problem() << "the decomposition took " << d_.work << " steps, above the bound of "
                << PrimeWork::bound(input_.vertex_count, input_.arcs.size());
    }
    return problems_.str();
  }

 private:
  // The line break goes before the message, so callers need not end theirs; the very first break
  // is cut off at the end.
  std::ostream& problem() {
    problems_ << "\n";
    return problems_;
  }

  const PrimeNode& node(uint32_t id) const { return d_.nodes[id]; }

  // The analysed graph is a flowgraph whose vertices come from the input.
  void graph() {
    const AnalysedGraph& g = d_.graph;
    const uint32_t n = g.vertex_count();
    // Later code reads an origin for each vertex and starts walks at the start and stop, so a
    // wrong size or number ends this check at once.
    if (n < 2 || g.origins.size() != n || g.start != 0 || g.stop >= n) {
      problem() << "the analysed graph has " << n << " vertices, " << g.origins.size()
                << " origins, start " << g.start << ", stop " << g.stop;
      return;
    }
    if (g.successors.degree(g.stop) != 0) problem() << "the stop has successors";
    for (uint32_t v = 0; v < n; ++v) {
      std::set<uint32_t> heads;
      for (const uint32_t w : g.successors.of(v)) {
        // Must return here: the walks below use heads as indexes into vectors of n entries.
        if (w >= n) {
          problem() << "arc " << v << " -> " << w << " leaves the graph";
          return;
        }
        if (w == v) problem() << "arc " << v << " -> " << v << " to itself";
        // The set refuses a head it already holds, which exposes a repeated arc. The analysed
        // graph has neither these nor self arcs, whatever the input had.
        if (!heads.insert(w).second) problem() << "arc " << v << " -> " << w << " repeated";
      }
    }
    const auto reach = [&](const ArcLists& lists, uint32_t from) {
      std::vector<bool> seen(n, false);
      std::vector<uint32_t> stack{from};
      seen[from] = true;
      while (!stack.empty()) {
        const uint32_t v = stack.back();
        stack.pop_back();
        for (const uint32_t w : lists.of(v)) {
          if (!seen[w]) {
            seen[w] = true;
            stack.push_back(w);
          }
        }
      }
      return seen;
    };
    const std::vector<bool> from_start = reach(g.successors, g.start);
    // Walking the reversed arcs from the stop finds the vertices that have a path to it. Together
    // with the forward walk, this puts each vertex on some way from start to stop.
    const std::vector<bool> to_stop = reach(reversed(g.successors), g.stop);
    for (uint32_t v = 0; v < n; ++v) {
      if (!from_start[v]) problem() << "vertex " << v << " is not reached from the start";
      if (!to_stop[v]) problem() << "vertex " << v << " does not reach the stop";
    }
    // Block numbers may stay equal from one vertex to the next, as a split block yields a body and
    // a test, but they may not fall. The fresh end is left out of this order: it must be the last
    // vertex and carry block 0.
    uint32_t last_block = 0;
    for (uint32_t v = 0; v < n; ++v) {
      const VertexOrigin& o = g.origins[v];
      if (o.source == VertexSource::kEnd) {
        if (v != n - 1 || o.block != 0) problem() << "the fresh end is vertex " << v;
        continue;
      }
      if (o.block < 1 || o.block > input_.vertex_count || o.block < last_block) {
        problem() << "vertex " << v << " comes from block " << o.block << " out of block order";
      }
      // The test for v == 0 comes first, since the other two look at the vertex before.
      if (o.source == VertexSource::kTest &&
          (v == 0 || g.origins[v - 1].source != VertexSource::kBody ||
           g.origins[v - 1].block != o.block)) {
        problem() << "the test half " << v << " does not follow its body";
      }
      // The link must hold both ways: the origin names a condition, and that condition names this
      // vertex. conditions() starts from the other side.
      if (o.source == VertexSource::kCondition &&
          (o.condition >= d_.conditions.size() || d_.conditions[o.condition].vertex != v)) {
        problem() << "vertex " << v << " names no folded condition";
      }
      last_block = o.block;
    }
    if (g.origins[0].block != 1) problem() << "the start does not come from block 1";
  }

  // The analysed graph's size is the input's, changed as the notes and the
  // folded conditions say.
  void input_accounting() {
    const uint32_t n = input_.vertex_count;
    std::vector<std::vector<uint32_t>> out(size_t{n} + 1);
    for (const Arc& a : input_.arcs) out[a.from].push_back(a.to);
    const std::vector<bool> reached = reached_from(out, 1);
    std::vector<uint32_t> unreachable, self;
    uint64_t vertices = 0, arcs = 0;
    for (uint32_t v = 1; v <= n; ++v) {
      if (!reached[v]) {
        unreachable.push_back(v);
        continue;
      }
      const std::set<uint32_t> heads(out[v].begin(), out[v].end());
      ++vertices;
      arcs += heads.size();
      // The split adds a vertex and the arc between the halves, while the self arc stays in the
      // count as the way back. A block with the heads {itself, 7} thus counts as 2 vertices and 3
      // arcs.
      if (heads.count(v) != 0) {
        self.push_back(v);
        ++vertices;
        ++arcs;  // body -> test
      }
    }
    const auto note = [&](NoteKind kind) -> const PrimeNote* {
      for (const PrimeNote& p : d_.notes) {
        if (p.kind == kind) return &p;
      }
      return nullptr;
    };
    // A missing note reads as an empty list, so leaving a note out passes exactly when there was
    // nothing to list.
    const auto listed = [&](NoteKind kind) {
      const PrimeNote* p = note(kind);
      return p == nullptr ? std::vector<uint32_t>{} : p->vertices;
    };
    if (listed(NoteKind::kUnreachableDropped) != unreachable) {
      problem() << "the note of unreachable blocks lists other blocks";
    }
    if (listed(NoteKind::kSelfArcSplit) != self) problem() << "the note of split blocks differs";
    // Without such a note, the successors of a reached block must all differ. Unreachable blocks
    // are dropped with their arcs, so their repeats do not matter.
    if (note(NoteKind::kRepeatedArcsMerged) == nullptr) {
      for (uint32_t v = 1; v <= n; ++v) {
        if (reached[v] &&
            std::set<uint32_t>(out[v].begin(), out[v].end()).size() != out[v].size()) {
          problem() << "block " << v << " repeats an arc and no note says so";
        }
      }
    }
    const size_t sinks = listed(NoteKind::kSinksJoined).size();
    const bool fresh_end = d_.graph.origins.back().source == VertexSource::kEnd;
    if (fresh_end) ++vertices;
    // Joining adds one arc for each listed sink, and a start without successors gets one arc of
    // its own.
    arcs += sinks + (note(NoteKind::kStartWithoutSuccessors) != nullptr ? 1 : 0);
    for (const PrimeNote& p : d_.notes) {
      if (p.kind == NoteKind::kClosedLoopOpened) ++arcs;
    }
    // A loop's entry that is a decision is split like a block with an arc to
    // itself: a vertex and an arc more.
    size_t halves = 0;
    for (const VertexOrigin& o : d_.graph.origins) {
      if (o.source == VertexSource::kBody) ++halves;
    }
    // Compared before subtracting, because both counts are unsigned and the difference would wrap
    // round. With 3 body halves and 2 self arcs, one loop entry was split, adding one more vertex
    // and one more arc.
    if (halves < self.size()) {
      problem() << "fewer body halves than blocks with an arc to themselves";
    } else {
      vertices += halves - self.size();
      arcs += halves - self.size();
    }
    for (const CompoundCondition& c : d_.conditions) {
      // Folding makes one vertex of the chain, and each block it absorbs takes its two arcs along.
      // Three decisions with 6 arcs become one with 2, so 2 vertices and 4 arcs go.
      vertices -= c.blocks.size() - 1;
      arcs -= 2 * (c.blocks.size() - 1);
    }
    if (vertices != d_.graph.vertex_count() || arcs != d_.graph.arc_count()) {
      problem() << "the input and the notes account for " << vertices << " vertices and " << arcs
                << " arcs, the analysed graph has " << d_.graph.vertex_count() << " and "
                << d_.graph.arc_count();
    }
  }

  // Every node is used once, children first.
  bool tree_shape() {
    const size_t count = d_.nodes.size();
    // Children have smaller numbers than their parents, so the root can only be the last node.
    if (count == 0 || d_.root != count - 1) {
      problem() << "the root is " << d_.root << " of " << count << " nodes";
      return false;
    }
    std::vector<uint32_t> uses(count, 0);
    for (uint32_t id = 0; id < count; ++id) {
      for (const uint32_t c : children(id)) {
        // This order rules out cycles and lets complexity() and own_texts() work in a single
        // upward pass. A node that breaks it ends the check.
        if (c >= id) {
          problem() << "node " << id << " has the later node " << c << " as a child";
          return false;
        }
        ++uses[c];
      }
    }
    // One use for each node but the root, and none for the root, makes the nodes a single tree
    // with no shared or stray parts.
    for (uint32_t id = 0; id + 1 < count; ++id) {
      if (uses[id] != 1) problem() << "node " << id << " is used " << uses[id] << " times";
    }
    if (uses[d_.root] != 0) problem() << "the root is someone's child";
    return problems_.str().empty();
  }

  // A P1 stands for a single arc and yields an empty list. The others keep the stored order of
  // their parts or slots.
  std::vector<uint32_t> children(uint32_t id) const {
    const PrimeNode& n = node(id);
    std::vector<uint32_t> out;
    if (n.kind == PrimeNodeKind::kSequence) {
      const auto parts = d_.parts(n);
      out.assign(parts.begin(), parts.end());
    } else if (n.kind == PrimeNodeKind::kPrime) {
      for (const PrimeSlot& s : d_.slots(n)) out.push_back(s.node);
    }
    return out;
  }

  // The arcs of the named primes, by role: s the entry, t the exit, b and c
  // the middle blocks in some order.
  static bool has_template(PrimeName name, uint32_t k, const ArcSet& arcs,
                           const std::vector<uint32_t>& blocks, uint32_t branches) {
    const uint32_t s = blocks.front(), t = blocks.back();
    // Both sides are sets, so the order in which a template lists its arcs does not matter.
    const auto is = [&](std::vector<std::pair<uint32_t, uint32_t>> want) {
      return ArcSet(want.begin(), want.end()) == arcs;
    };
    if (name == PrimeName::kCase) {
      ArcSet want;
      for (size_t i = 1; i + 1 < blocks.size(); ++i) {
        want.insert({s, blocks[i]});
        want.insert({blocks[i], t});
      }
      const uint32_t middle = k - 2;
      // A direct arc from entry to exit is a branch without a block. Five blocks have 3 middle
      // ones, giving 3 branches without that arc and 4 with it; two middle blocks need it to reach
      // the minimum of 3.
      if (branches == middle + 1) want.insert({s, t});
      return (branches == middle || branches == middle + 1) && branches >= 3 && want == arcs;
    }
    if (k == 3) {
      const uint32_t b = blocks[1];
      // D2 and D3 are both loops over two blocks and differ in which block has the way out: the
      // entry in D2, the middle block in D3.
      switch (name) {
        case PrimeName::kD0:
          return is({{s, b}, {s, t}, {b, t}});
        case PrimeName::kD2:
          return is({{s, b}, {b, s}, {s, t}});
        case PrimeName::kD3:
          return is({{s, b}, {b, s}, {b, t}});
        default:
          return false;
      }
    }
    if (k != 4) return false;
    // The middle blocks are listed by vertex number, which says nothing about their roles, so both
    // assignments are tried.
    for (const auto& [b, c] : {std::pair{blocks[1], blocks[2]}, std::pair{blocks[2], blocks[1]}}) {
      if (name == PrimeName::kD1 && is({{s, b}, {s, c}, {b, t}, {c, t}})) return true;
      if (name == PrimeName::kD4 && is({{s, b}, {b, c}, {c, s}, {b, t}})) return true;
      if (name == PrimeName::kL2 && is({{s, c}, {c, b}, {b, s}, {s, t}, {c, t}})) return true;
    }
    return false;
  }

  void recomposition() {
    const AnalysedGraph& g = d_.graph;
    const uint32_t n = g.vertex_count();
    // Collects the arcs at the bottom of the tree: those of the P1 nodes and those leaving the
    // primes' decisions. As a multiset it also shows an arc that two nodes claim.
    std::multiset<std::pair<uint32_t, uint32_t>> leaves;
    // Counts for each vertex the nodes that have it strictly between their entry and exit, be it a
    // joint of a sequence or a middle block of a prime.
    std::vector<uint32_t> inside(n, 0);
    for (uint32_t id = 0; id < d_.nodes.size(); ++id) {
      const PrimeNode& p = node(id);
      if (p.entry >= n || p.exit >= n || p.entry == p.exit) {
        problem() << "node " << id << " runs from " << p.entry << " to " << p.exit;
        continue;
      }
      if (p.kind == PrimeNodeKind::kP1) {
        leaves.insert({p.entry, p.exit});
        continue;
      }
      if (p.kind == PrimeNodeKind::kSequence) {
        const auto parts = d_.parts(p);
        if (parts.size() < 2) problem() << "sequence " << id << " has " << parts.size() << " part";
        for (size_t i = 0; i < parts.size(); ++i) {
          const PrimeNode& part = node(parts[i]);
          // Sequences are kept flat, so a part is a P1 or a prime. Otherwise the same run of parts
          // could be grouped in several ways.
          if (part.kind == PrimeNodeKind::kSequence) {
            problem() << "sequence " << id << " has the sequence " << parts[i] << " as a part";
          }
          // The first part starts at the sequence's entry, each later one where its predecessor
          // ended. Parts 0 to 3 and 3 to 5 meet at vertex 3, which is then inside this sequence.
          const uint32_t from = i == 0 ? p.entry : node(parts[i - 1]).exit;
          if (part.entry != from)
            problem() << "part " << i << " of sequence " << id << " is adrift";
          if (i > 0) ++inside[from];
        }
        if (!parts.empty() && node(parts.back()).exit != p.exit) {
          problem() << "sequence " << id << " does not end at its exit";
        }
        continue;
      }
      prime(id, p, leaves, inside);
    }
    const PrimeNode& root = node(d_.root);
    if (root.entry != g.start || root.exit != g.stop) {
      problem() << "the root runs from " << root.entry << " to " << root.exit;
    }
    std::multiset<std::pair<uint32_t, uint32_t>> arcs;
    for (uint32_t v = 0; v < n; ++v) {
      for (const uint32_t w : g.successors.of(v)) arcs.insert({v, w});
    }
    if (leaves != arcs) {
      problem() << "the tree recomposes to " << leaves.size() << " arcs that are not the graph's "
                << arcs.size();
    }
    for (uint32_t v = 0; v < n; ++v) {
      // Start and stop are the ends of the root and so lie inside no node. Any other vertex
      // belongs to exactly one, or the tree has lost or doubled it.
      const uint32_t want = v == g.start || v == g.stop ? 0 : 1;
      if (inside[v] != want) problem() << "vertex " << v << " is inside " << inside[v] << " nodes";
    }
  }

  // Checks one prime on its own and adds its share to the two tallies of recomposition(): the arcs
  // of its decisions to `leaves`, its middle blocks to `inside`. An early return leaves the share
  // incomplete, so follow-up messages about the totals can appear too.
  void prime(uint32_t id, const PrimeNode& p, std::multiset<std::pair<uint32_t, uint32_t>>& leaves,
             std::vector<uint32_t>& inside) {
    const auto blocks_span = d_.blocks(p);
    const std::vector<uint32_t> blocks(blocks_span.begin(), blocks_span.end());
    const uint32_t k = p.nodes;
    // A prime needs an entry, an exit and at least one block between them.
    if (k < 3 || blocks.front() != p.entry || blocks.back() != p.exit) {
      problem() << "prime " << id << " has " << k << " blocks from " << blocks.front() << " to "
                << blocks.back();
      return;
    }
    std::map<uint32_t, uint32_t> place;
    for (uint32_t i = 0; i < k; ++i) {
      if (!place.emplace(blocks[i], i).second) problem() << "prime " << id << " repeats a block";
      // Compares middle blocks only, since entry and exit keep their ends of the list whatever
      // their numbers. The list 4, 1, 3, 2 passes: 1 comes before 3.
      if (i > 1 && i + 1 < k && blocks[i] <= blocks[i - 1]) {
        problem() << "prime " << id << "'s blocks are out of block order";
      }
      if (i > 0 && i + 1 < k) ++inside[blocks[i]];
    }
    const auto arcs_span = d_.arcs(p);
    const ArcSet arcs = [&] {
      ArcSet set;
      for (const PrimeArc& a : arcs_span) set.insert({a.from, a.to});
      return set;
    }();
    // The set drops repeats and the span does not, so comparing both sizes with the stored count
    // finds a repeated arc as well as a wrong count.
    if (arcs.size() != p.arcs || arcs_span.size() != p.arcs) {
      problem() << "prime " << id << " has " << arcs.size() << " distinct arcs, not " << p.arcs;
    }
    std::vector<std::vector<uint32_t>> out(k);
    uint32_t last_tail = 0;
    for (const PrimeArc& a : arcs_span) {
      // Looked up with count() because operator[] would add an unknown block at place 0, and the
      // arc would then pass for one of the entry's. Hence also the return.
      if (place.count(a.from) == 0 || place.count(a.to) == 0) {
        problem() << "prime " << id << " has the arc " << a.from << " -> " << a.to
                  << " outside its blocks";
        return;
      }
      // Arcs are grouped by tail, in the order of the block list. Order among the arcs of one tail
      // is not checked.
      if (place[a.from] < last_tail) problem() << "prime " << id << "'s arcs are out of order";
      last_tail = place[a.from];
      out[place[a.from]].push_back(place[a.to]);
    }
    if (!out[k - 1].empty()) problem() << "prime " << id << "'s exit has successors";
    // A flowgraph: every block between entry and exit.
    std::vector<std::vector<uint32_t>> in(k);
    for (uint32_t v = 0; v < k; ++v) {
      for (const uint32_t w : out[v]) in[w].push_back(v);
    }
    // Places, not vertex numbers: 0 is the entry and k - 1 the exit.
    const std::vector<bool> reached = reached_from(out, 0), reaching = reached_from(in, k - 1);
    for (uint32_t v = 0; v < k; ++v) {
      if (!reached[v] || !reaching[v]) problem() << "prime " << id << "'s block " << v << " is off";
    }
    // Slots: exactly the procedure nodes, in block order, each running
    // along its arc; the decisions' arcs are the graph's.
    const auto slots = d_.slots(p);
    size_t s = 0;
    for (uint32_t i = 0; i < k; ++i) {
      // Two or more successors make a decision, whose arcs are taken from the graph as they are;
      // the exit has none and adds nothing. A block with one successor is a procedure node, whose
      // arc stands for a whole child node.
      if (out[i].size() != 1) {
        for (const uint32_t w : out[i]) leaves.insert({blocks[i], blocks[w]});
        continue;
      }
      if (s >= slots.size() || slots[s].block != blocks[i]) {
        problem() << "prime " << id << " has no slot for block " << blocks[i];
        return;
      }
      const PrimeNode& child = node(slots[s].node);
      // The child replaces the arc, so it must have the same two ends.
      if (child.entry != blocks[i] || child.exit != blocks[out[i][0]]) {
        problem() << "the node on prime " << id << "'s slot " << blocks[i] << " runs elsewhere";
      }
      ++s;
    }
    if (s != slots.size()) problem() << "prime " << id << " has slots for no procedure node";
    // Such a chain can be cut at its middle block, which makes it a sequence of two parts and no
    // prime.
    if (k == 3 && arcs == ArcSet{{blocks[0], blocks[1]}, {blocks[1], blocks[2]}}) {
      problem() << "prime " << id << " is two arcs in a row";
    }
    if (p.name != PrimeName::kUnnamed && !has_template(p.name, k, arcs, blocks, p.branches)) {
      problem() << "prime " << id << " is not the " << prime_head(p) << " it is named";
    }
  }

  void complexity() {
    // A P1 keeps the initial true. One pass is enough because tree_shape() has shown that children
    // come first.
    std::vector<bool> reduced(d_.nodes.size(), true);
    int64_t essential = 1;
    for (uint32_t id = 0; id < d_.nodes.size(); ++id) {
      const PrimeNode& p = node(id);
      bool all = true;
      for (const uint32_t c : children(id)) all = all && reduced[c];
      if (p.kind == PrimeNodeKind::kSequence) reduced[id] = all;
      if (p.kind == PrimeNodeKind::kPrime) {
        const bool reducible = p.name == PrimeName::kD0 || p.name == PrimeName::kD1 ||
                               p.name == PrimeName::kD2 || p.name == PrimeName::kD3 ||
                               p.name == PrimeName::kCase;
        reduced[id] = all && reducible;
        // An unreduced child makes its parents unreduced too, and each of them counts. A prime
        // with 7 arcs and 5 blocks has v = 4 and adds 3; a D0 around it, with v = 2, adds 1, so ev
        // is 1 + 3 + 1 = 5.
        if (!reduced[id]) essential += p.cyclomatic() - 1;
        if (p.cyclomatic() != static_cast<int64_t>(p.arcs) - p.nodes + 2) {
          problem() << "prime " << id << "'s v is not a - k + 2";
        }
      }
      if (p.reduced != reduced[id]) problem() << "node " << id << " is marked reduced wrongly";
    }
    // Cast before subtracting, so that the difference is taken in signed numbers.
    const int64_t v = static_cast<int64_t>(d_.graph.arc_count()) - d_.graph.vertex_count() + 2;
    if (d_.cyclomatic != v) problem() << "v is " << d_.cyclomatic << ", not " << v;
    if (d_.essential != essential) problem() << "ev is " << d_.essential << ", not " << essential;
    if (essential < 1 || essential > v) problem() << "ev " << essential << " outside 1.." << v;
    if (d_.structured() != (essential == 1)) problem() << "structured() disagrees with ev";
    // Stays 0 when the tree has no unnamed prime, and the stored value must then be 0 as well.
    uint32_t largest = 0;
    for (const PrimeNode& p : d_.nodes) {
      if (p.kind == PrimeNodeKind::kPrime && p.name == PrimeName::kUnnamed) {
        largest = std::max(largest, p.nodes);
      }
    }
    if (d_.largest_unnamed != largest) {
      problem() << "the largest unnamed prime has " << largest << " blocks, not "
                << d_.largest_unnamed;
    }
  }

  // The line's text of every node, built here by the rules of the line
  // and std::sort, for trees small enough.
  std::vector<std::string> own_texts() const {
    std::vector<std::string> text(d_.nodes.size());
    size_t total = 0;
    for (uint32_t id = 0; id < d_.nodes.size(); ++id) {
      const PrimeNode& p = node(id);
      std::string& t = text[id];
      if (p.kind == PrimeNodeKind::kP1) {
        t = "P1";
      } else if (p.kind == PrimeNodeKind::kSequence) {
        const auto parts = d_.parts(p);
        // The body advances i, by one part or by a whole run of P1s. The parts P1, P1, D0, P1
        // become "P2; D0; P1".
        for (size_t i = 0; i < parts.size();) {
          if (i > 0) t += "; ";
          if (node(parts[i]).kind != PrimeNodeKind::kP1) {
            t += text[parts[i++]];
            continue;
          }
          size_t run = 0;
          for (; i < parts.size() && node(parts[i]).kind == PrimeNodeKind::kP1; ++i) ++run;
          t += "P" + std::to_string(run);
        }
      } else {
        t = prime_head(p);
        std::vector<uint32_t> shown;
        for (const PrimeSlot& s : d_.slots(p)) shown.push_back(s.node);
        const auto is_p1 = [&](uint32_t c) { return node(c).kind == PrimeNodeKind::kP1; };
        if (by_text(p.name)) {
          // Here P1 children are left out one by one, and the rest go by text, with equal texts in
          // order of entry. In the other primes position carries meaning: children stay in slot
          // order, and are left out only when all of them are P1.
          shown.erase(std::remove_if(shown.begin(), shown.end(), is_p1), shown.end());
          std::stable_sort(shown.begin(), shown.end(), [&](uint32_t a, uint32_t b) {
            return text[a] != text[b] ? text[a] < text[b] : node(a).entry < node(b).entry;
          });
        } else if (std::all_of(shown.begin(), shown.end(), is_p1)) {
          shown.clear();
        }
        for (size_t i = 0; i < shown.size(); ++i) t += (i == 0 ? "(" : ", ") + text[shown[i]];
        if (!shown.empty()) t += ")";
      }
      total += t.size();
      // A node's text repeats those of its children, so in deep trees the sum grows far beyond the
      // length of the line. The empty result tells printed() to skip the comparisons of text.
      if (total > 1000000) return {};
    }
    return text;
  }

  // Tells apart the primes whose children are listed by their texts from those that keep them in
  // slot order.
  static bool by_text(PrimeName name) {
    return name == PrimeName::kD1 || name == PrimeName::kCase || name == PrimeName::kUnnamed;
  }

  // Each prime lists the children the line writes, in its order; and the
  // line is the one these rules give.
  void printed() {
    const std::vector<std::string> text = own_texts();
    for (uint32_t id = 0; id < d_.nodes.size(); ++id) {
      const PrimeNode& p = node(id);
      if (p.kind != PrimeNodeKind::kPrime) {
        if (p.printed_count != 0) problem() << "node " << id << " lists children but is no prime";
        continue;
      }
      std::vector<uint32_t> want;
      const auto is_p1 = [&](uint32_t c) { return node(c).kind == PrimeNodeKind::kP1; };
      for (const PrimeSlot& s : d_.slots(p)) {
        if (!by_text(p.name) || !is_p1(s.node)) want.push_back(s.node);
      }
      if (!by_text(p.name) && std::all_of(want.begin(), want.end(), is_p1)) want.clear();
      const auto printed = d_.printed(p);
      std::vector<uint32_t> got(printed.begin(), printed.end());
      // Sorted copies compare which children are listed, regardless of order. Primes that keep
      // slot order must match in sequence as well; for the others, the loop below checks the order
      // by text.
      std::vector<uint32_t> a = want, b = got;
      std::sort(a.begin(), a.end());
      std::sort(b.begin(), b.end());
      if (a != b || (!by_text(p.name) && want != got)) {
        problem() << "prime " << id << " lists other children than the line writes";
        continue;
      }
      // Neighbours suffice to prove the whole list sorted. Without texts the loop does not run.
      for (size_t i = 1; by_text(p.name) && !text.empty() && i < got.size(); ++i) {
        const std::string& x = text[got[i - 1]];
        const std::string& y = text[got[i]];
        if (x > y || (x == y && node(got[i - 1]).entry > node(got[i]).entry)) {
          problem() << "prime " << id << " lists " << x << " before " << y;
        }
      }
    }
    if (text.empty()) return;
    StringSink sink;
    BufferedWriter out(sink);
    write_prime_line(d_, out);
    // The writer buffers, so the sink has the whole line only after the flush.
    out.flush();
    if (sink.text() != text[d_.root]) {
      problem() << "the line is " << sink.text() << ", not " << text[d_.root];
    }
  }

  void causes() {
    std::vector<uint32_t> count(d_.nodes.size(), 0);
    // `sets_of` starts at a number no node has, so the first cause builds its prime's sets.
    uint32_t last = 0, sets_of = UINT32_MAX;
    std::set<uint32_t> blocks;
    ArcSet arcs;
    for (const Cause& c : d_.causes) {
      if (c.node >= d_.nodes.size() || node(c.node).kind != PrimeNodeKind::kPrime ||
          node(c.node).name != PrimeName::kUnnamed) {
        problem() << "a cause names node " << c.node << ", no unnamed prime";
        continue;
      }
      // Node order is also what keeps the sets below from being rebuilt when causes of several
      // primes alternate.
      if (c.node < last) problem() << "causes are out of node order";
      last = c.node;
      ++count[c.node];
      const PrimeNode& p = node(c.node);
      if (c.node != sets_of) {  // causes come by node: each prime's sets once
        sets_of = c.node;
        const auto blocks_span = d_.blocks(p);
        blocks.clear();
        blocks.insert(blocks_span.begin(), blocks_span.end());
        arcs.clear();
        for (const PrimeArc& a : d_.arcs(p)) arcs.insert({a.from, a.to});
      }
      for (const uint32_t v : d_.vertices(c)) {
        if (blocks.count(v) == 0) {
          problem() << "a cause of prime " << c.node << " names the block " << v << " outside it";
        }
      }
      for (const PrimeArc& a : d_.arcs(c)) {
        if (arcs.count({a.from, a.to}) == 0) {
          problem() << "a cause of prime " << c.node << " names an arc outside it";
        }
      }
      if (c.vertex_count == 0) problem() << "a cause of prime " << c.node << " names no block";
    }
    // The loop above accepts causes of unnamed primes only; this one makes sure that none of those
    // goes without.
    for (uint32_t id = 0; id < d_.nodes.size(); ++id) {
      const PrimeNode& p = node(id);
      if (p.kind == PrimeNodeKind::kPrime && p.name == PrimeName::kUnnamed && count[id] == 0) {
        problem() << "the unnamed prime " << id << " has no cause";
      }
    }
  }

  void conditions() {
    for (uint32_t i = 0; i < d_.conditions.size(); ++i) {
      const CompoundCondition& c = d_.conditions[i];
      // A single block would mean nothing was folded. The vertex is tested here because the lines
      // below index with it.
      if (c.vertex >= d_.graph.vertex_count() || c.blocks.size() < 2) {
        problem() << "condition " << i << " is no chain";
        continue;
      }
      const VertexOrigin& o = d_.graph.origins[c.vertex];
      // The vertex takes its block number from the first block of the chain, which is also what
      // the block order in graph() relies on.
      if (o.source != VertexSource::kCondition || o.condition != i || o.block != c.blocks[0]) {
        problem() << "condition " << i << "'s vertex comes from elsewhere";
      }
      // However many blocks were folded, the condition still chooses between two successors.
      if (d_.graph.successors.degree(c.vertex) != 2) {
        problem() << "condition " << i << " is no decision of two ways";
      }
    }
  }

  const GraphData& input_;
  const PrimeDecomposition& d_;
  std::ostringstream problems_;
};

}  // namespace

// Returns an empty string when nothing is wrong, so a test can compare with "" and see the full
// list on failure.
std::string prime_decomposition_problems(const GraphData& input, const PrimeDecomposition& d) {
  std::string problems = Checker(input, d).run();
  if (!problems.empty()) problems.erase(0, 1);  // the first line break
  return problems;
}
