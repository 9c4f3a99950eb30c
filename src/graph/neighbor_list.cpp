#include "graph/neighbor_list.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "graph/vertex.h"
#include "memory/list_room.h"

void LinkArray::reserve(size_t entries) {
  if (entries <= capacity_) return;
  if (entries >= std::numeric_limits<uint32_t>::max()) throw std::bad_alloc();
  auto* links = static_cast<Link*>(list_room().allocate(entries * sizeof(Link), alignof(Link)));
  // Positions stay as they were: the other ends know them.
  if (links_ != nullptr) {
    std::memcpy(links, links_, size_t{end_} * sizeof(Link));
    list_room().deallocate(links_, size_t{capacity_} * sizeof(Link));
  }
  links_ = links;
  capacity_ = static_cast<uint32_t>(entries);
}

void LinkArray::release() {
  assert(live_ == 0 && "released with live entries");
  if (links_ != nullptr) list_room().deallocate(links_, size_t{capacity_} * sizeof(Link));
  links_ = nullptr;
  capacity_ = 0;
  begin_ = end_ = 0;
}

void SuccessorList::sort(bool (*less)(const Vertex*, const Vertex*)) {
  // Sorted in compact form, as pairs that keep each entry's twin; then every
  // predecessor entry learns where its successor entry went.
  compact([](const Link&, uint32_t, uint32_t) {});
  Link* const begin = &at(first_position());
  Link* const end = begin + size();
  const auto by_vertex = [less](const Link& a, const Link& b) {
    return less(reinterpret_cast<const Vertex*>(a.ref), reinterpret_cast<const Vertex*>(b.ref));
  };
  std::sort(begin, end, by_vertex);
  for (uint32_t p = first_position(); p < end_position(); ++p) {
    const Link& link = at(p);
    if (link.twin != kNoTwin)
      reinterpret_cast<Vertex*>(link.ref)->in_neighbors.at(link.twin).twin = p;
  }
  bookmark_ = kNoPlace;
}
