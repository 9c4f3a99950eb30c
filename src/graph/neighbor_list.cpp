#include "graph/neighbor_list.h"

#include <cassert>
#include <cstring>
#include <limits>
#include <new>

#include "graph/vertex.h"
#include "memory/list_room.h"

namespace {

Vertex** take_room(size_t entries) {
  return static_cast<Vertex**>(list_room().allocate(entries * sizeof(Vertex*), alignof(Vertex*)));
}

void give_back_room(Vertex** entries, size_t room) {
  list_room().deallocate(entries, room * sizeof(Vertex*));
}

}  // namespace

void NeighborList::release_room() {
  delete heap_.queue;
  give_back_room(heap_.entries, capacity_);
}

void NeighborList::drop_queue() {
  delete heap_.queue;
  heap_.queue = nullptr;
}

void NeighborList::grow(size_t at_least) {
  if (at_least > std::numeric_limits<uint32_t>::max()) throw std::bad_alloc();
  move_to(std::max<size_t>({at_least, size_t{capacity_} * 2, 4}));
}

void NeighborList::shrink_to_fit() {
  settle();
  if (is_inline() || stored_ == capacity_) return;
  move_to(stored_);
}

void NeighborList::move_to(size_t room) {
  assert(room >= stored_ && "the entries fit");
  Vertex** old = data();
  const bool was_inline = is_inline();
  if (room <= kInline) {
    if (was_inline) return;
    Vertex** entries = heap_.entries;
    assert(heap_.queue == nullptr && "settled before moving");
    for (uint32_t i = 0; i < stored_; ++i)
      inline_[i] = entries[i];  // makes inline_ the active member
    give_back_room(entries, capacity_);
    capacity_ = kInline;
    return;
  }
  Vertex** entries = take_room(room);
  std::memcpy(entries, old, stored_ * sizeof(Vertex*));
  Queue* queue = nullptr;
  if (!was_inline) {
    queue = heap_.queue;
    give_back_room(old, capacity_);
  }
  heap_ = {entries, queue};
  capacity_ = static_cast<uint32_t>(room);
}

void NeighborList::erase_first_later_long(Vertex* v) {
  // Scanning a short list costs less than remembering the erasure; a long
  // list would be scanned once per erasure, so its erasures wait and go
  // together in one pass.
  constexpr size_t kShortList = 32;
  if (stored_ <= kShortList && queued() == 0) {
    const bool erased = erase_first(v);
    assert(erased && "a queued erasure found no entry");
    (void)erased;
    return;
  }
  if (heap_.queue == nullptr) heap_.queue = new Queue();
  heap_.queue->push_back(v);
}

bool NeighborList::erase_first(const Vertex* v) {
  if (is_inline()) return erase_first_in_record(v);
  settle();
  Vertex** entries = data();
  Vertex** const end = entries + stored_;
  Vertex** const it = std::find(entries, end, v);
  if (it == end) return false;
  std::memmove(it, it + 1, static_cast<size_t>(end - it - 1) * sizeof(Vertex*));
  --stored_;
  return true;
}

void NeighborList::settle() const {
  if (is_inline() || heap_.queue == nullptr) return;
  const Queue& queue = *heap_.queue;
  // Each vertex's tally counts how many of its first occurrences are still to go.
  for (Vertex* v : queue) ++v->tally;
  Vertex** entries = heap_.entries;
  uint32_t kept = 0;
  for (uint32_t i = 0; i < stored_; ++i) {
    Vertex* entry = entries[i];
    if (entry->tally > 0) {
      --entry->tally;
      continue;
    }
    entries[kept++] = entry;
  }
  assert(kept + queue.size() == stored_ && "a queued erasure found no entry");
  stored_ = kept;
  for (Vertex* v : queue) v->tally = 0;
  delete heap_.queue;
  heap_.queue = nullptr;
}
