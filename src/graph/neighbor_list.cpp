#include "graph/neighbor_list.h"

#include <cassert>

#include "graph/vertex.h"

void NeighborList::clear() {
  entries_.clear();
  pending_.reset();
}

void NeighborList::erase_first_later(Vertex* v) {
  // Scanning a short list costs less than remembering the erasure; a long
  // list would be scanned once per erasure, so its erasures wait and go
  // together in one pass.
  constexpr size_t kShortList = 32;
  if (entries_.size() <= kShortList && !pending_) {
    const bool erased = erase_first(v);
    assert(erased && "a queued erasure found no entry");
    (void)erased;
    return;
  }
  if (!pending_) pending_ = std::make_unique<std::vector<Vertex*>>();
  pending_->push_back(v);
}

bool NeighborList::erase_first(const Vertex* v) {
  settle();
  const auto it = std::find(entries_.begin(), entries_.end(), v);
  if (it == entries_.end()) return false;
  entries_.erase(it);
  return true;
}

void NeighborList::settle() const {
  if (!pending_) return;
  const std::vector<Vertex*>& pending = *pending_;
  // Each vertex's tally counts how many of its first occurrences are still to go.
  for (Vertex* v : pending) ++v->tally;
  size_t kept = 0;
  for (Vertex* entry : entries_) {
    if (entry->tally > 0) {
      --entry->tally;
      continue;
    }
    entries_[kept++] = entry;
  }
  assert(kept + pending.size() == entries_.size() && "a queued erasure found no entry");
  entries_.resize(kept);
  for (Vertex* v : pending) v->tally = 0;
  pending_.reset();
}
