#include "primes/compound_conditions.h"

#include <cassert>

namespace {

constexpr uint32_t kNone = UINT32_MAX;

// The decisions of the graph as folds change them: each vertex's group (a
// union-find whose representative is the group's first decision), the two
// successors of every two-way decision, named by their groups, and how many
// distinct groups lead to each vertex.
class Folding {
 public:
  Folding(const AnalysedGraph& g, PrimeWork& work)
      : g_(g),
        predecessors_(reversed(g.successors)),
        group_(g.vertex_count()),
        two_way_(g.vertex_count(), false),
        left_(g.vertex_count(), kNone),
        right_(g.vertex_count(), kNone),
        entered_by_(g.vertex_count()),
        work_(work) {
    for (uint32_t v = 0; v < g.vertex_count(); ++v) {
      group_[v] = v;
      entered_by_[v] = predecessors_.degree(v);  // no arc is repeated
      const auto out = g.successors.of(v);
      if (out.size() == 2) {
        two_way_[v] = true;
        left_[v] = out[0];
        right_[v] = out[1];
      }
    }
    work_.add(g.vertex_count() + 2 * g.arc_count());
  }

  uint32_t group(uint32_t v) {
    while (group_[v] != v) {
      group_[v] = group_[group_[v]];
      v = group_[v];
      work_.add(1);
    }
    return v;
  }

  /// Folds the decision u with the successor that it forms a chain with, if
  /// one does; true when it did. u must be a group's representative.
  bool fold_at(uint32_t u) {
    if (!two_way_[u]) return false;
    for (const bool first : {true, false}) {
      const uint32_t v = first ? left_[u] : right_[u];
      const uint32_t w = first ? right_[u] : left_[u];
      if (v == g_.start || !two_way_[v] || entered_by_[v] != 1) continue;
      if (left_[v] != w && right_[v] != w) continue;
      const uint32_t z = left_[v] == w ? right_[v] : left_[v];
      if (z == u) continue;  // v leads back to u: a loop, not a condition
      group_[v] = u;
      two_way_[v] = false;
      (first ? left_[u] : right_[u]) = z;
      --entered_by_[w];  // u -> w and v -> w are one arc now
      work_.add(1);
      return true;
    }
    return false;
  }

  /// The group leading to u, when exactly one does.
  uint32_t sole_entry(uint32_t u) {
    if (entered_by_[u] != 1) return kNone;
    return group(predecessors_.heads[predecessors_.first[u]]);
  }

  uint32_t left(uint32_t u) const { return left_[u]; }
  uint32_t right(uint32_t u) const { return right_[u]; }

 private:
  const AnalysedGraph& g_;
  ArcLists predecessors_;
  std::vector<uint32_t> group_;
  std::vector<bool> two_way_;
  std::vector<uint32_t> left_, right_;
  std::vector<uint32_t> entered_by_;
  PrimeWork& work_;
};

}  // namespace

AnalysedGraph fold_compound_conditions(const AnalysedGraph& g,
                                       std::vector<CompoundCondition>& conditions,
                                       PrimeWork& work) {
  const uint32_t n = g.vertex_count();
  Folding folding(g, work);
  // Every fold removes a vertex, and after one only the merged decision and
  // the group leading to it can fold anew: each goes back on the list.
  std::vector<uint32_t> pending;
  for (uint32_t v = n; v-- > 0;) pending.push_back(v);
  bool folded_any = false;
  while (!pending.empty()) {
    const uint32_t u = pending.back();
    pending.pop_back();
    if (folding.group(u) != u || !folding.fold_at(u)) continue;
    folded_any = true;
    pending.push_back(u);
    if (const uint32_t p = folding.sole_entry(u); p != kNone) pending.push_back(p);
  }
  if (!folded_any) return g;

  // Renumber: each group where its first decision was.
  std::vector<uint32_t> id(n, kNone), members(n, 0);
  AnalysedGraph folded;
  for (uint32_t v = 0; v < n; ++v) {
    const uint32_t r = folding.group(v);
    ++members[r];
    if (r == v) {
      id[v] = static_cast<uint32_t>(folded.origins.size());
      folded.origins.push_back(g.origins[v]);
    }
  }
  std::vector<uint32_t> condition_of(n, kNone);
  for (uint32_t v = 0; v < n; ++v) {
    const uint32_t r = folding.group(v);
    if (members[r] < 2) continue;
    if (condition_of[r] == kNone) {
      condition_of[r] = static_cast<uint32_t>(conditions.size());
      conditions.push_back({id[r], {g.origins[r].block}});
      folded.origins[id[r]] = {VertexSource::kCondition, g.origins[r].block, condition_of[r]};
    }
    if (v != r) conditions[condition_of[r]].blocks.push_back(g.origins[v].block);
  }
  folded.successors.first.assign(folded.origins.size() + 1, 0);
  folded.successors.heads.reserve(g.arc_count());
  for (uint32_t v = 0; v < n; ++v) {
    if (folding.group(v) != v) continue;
    if (members[v] >= 2) {
      folded.successors.heads.push_back(id[folding.group(folding.left(v))]);
      folded.successors.heads.push_back(id[folding.group(folding.right(v))]);
    } else {
      for (const uint32_t w : g.successors.of(v)) {
        folded.successors.heads.push_back(id[folding.group(w)]);
      }
    }
    folded.successors.first[id[v] + 1] = static_cast<uint32_t>(folded.successors.heads.size());
  }
  work.add(2 * n + g.arc_count());
  folded.start = id[g.start];
  folded.stop = id[g.stop];
  assert(folded.start == 0 && "the start stays first");
  return folded;
}
