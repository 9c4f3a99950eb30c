/*
 * Grows and frees the room behind a neighbour list; sorting goes through ArcStore, which also
 * updates the predecessor entries.
 */
#include "graph/neighbor_list.h"

#include <cstring>
#include <limits>
#include <new>

#include "graph/arc_store.h"
#include "graph/vertex.h"
#include "memory/list_room.h"

void ArcEndArray::reserve(size_t entries) {
  if (entries <= capacity_) return;
  // Positions are uint32_t and UINT32_MAX means kNoPlace, so capacity must stay below it.
  if (entries >= std::numeric_limits<uint32_t>::max()) throw std::bad_alloc();
  auto* room =
      static_cast<ArcEnd*>(list_room().allocate(entries * sizeof(ArcEnd), alignof(ArcEnd)));
  // Positions stay as they were: the other ends know them.
  if (entries_ != nullptr) {
    // The copy runs to end_, not live_, because holes take up positions too.
    std::memcpy(room, entries_, size_t{end_} * sizeof(ArcEnd));
    list_room().deallocate(entries_, size_t{capacity_} * sizeof(ArcEnd));
  }
  entries_ = room;
  capacity_ = static_cast<uint32_t>(entries);
}

void ArcEndArray::release() {
  assert(live_ == 0 && "released with live entries");
  if (entries_ != nullptr) list_room().deallocate(entries_, size_t{capacity_} * sizeof(ArcEnd));
  entries_ = nullptr;
  capacity_ = 0;
  begin_ = end_ = 0;
}

void SuccessorList::sort(bool (*less)(const Vertex*, const Vertex*)) {
  ArcStore::sort_successors(*this, less);
}
