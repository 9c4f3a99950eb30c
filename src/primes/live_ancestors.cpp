/*
 * Union-find over the tree: top_ counts only at a set's representative, so kill must carry the
 * label across each union.
 */
#include "primes/live_ancestors.h"

#include <algorithm>
#include <cassert>
#include <utility>

LiveAncestors::LiveAncestors(std::span<const uint32_t> parent, PrimeWork& work)
    : parent_(parent),
      set_parent_(parent.size()),
      set_size_(parent.size()),
      top_(parent.size()),
      work_(work) {
  reset();
}

void LiveAncestors::reset() {
  for (uint32_t v = 0; v < parent_.size(); ++v) set_parent_[v] = top_[v] = v;
  std::fill(set_size_.begin(), set_size_.end(), 1);
  work_.add(parent_.size());
}

uint32_t LiveAncestors::find(uint32_t v) {
  while (set_parent_[v] != v) {
    set_parent_[v] = set_parent_[set_parent_[v]];
    v = set_parent_[v];
    work_.add(1);
  }
  return v;
}

uint32_t LiveAncestors::kill(uint32_t v) {
  uint32_t a = find(v);
  assert(top_[a] == v && "only a live vertex dies");
  const uint32_t p = parent_[v];
  if (p == kNoVertex) {
    // With no parent set to join, the set keeps its members and answers kNoVertex from now on.
    top_[a] = kNoVertex;
    return kNoVertex;
  }
  uint32_t b = find(p);
  // Taken before the swap, since the parent's label must survive even when its set is the smaller
  // one.
  const uint32_t above = top_[b];
  if (set_size_[a] < set_size_[b]) std::swap(a, b);
  set_parent_[b] = a;
  set_size_[a] += set_size_[b];
  top_[a] = above;
  return above;
}
