#include "graph/vertex.h"

#include <cassert>
#include <cstddef>
#include <memory>
#include <utility>

#include "memory/record_pool.h"

namespace {

// An emptied list gives its memory back; a list that keeps entries keeps its
// room too, so that removals never copy what remains.
void give_back_spare(NeighborList& list) {
  if (list.empty()) list.shrink_to_fit();
}

}  // namespace

void Vertex::remove_out_neighbor(const std::shared_ptr<Vertex>& w) {
  if (out_neighbors.erase_first(w.get())) --out_degree;
}

void Vertex::remove_in_neighbor(const std::shared_ptr<Vertex>& w) {
  if (in_neighbors.erase_first(w.get())) --in_degree;
}

Vertex::VertexList create_vertex_list(uint32_t n) {
  Vertex::VertexList list;
  if (n == 0) return list;
  list.reserve(n);
  // The records with their control blocks, which hold the counts, in one piece.
  record_pool().expect(size_t{n} * (sizeof(Vertex) + 16));
  for (uint32_t i = 0; i < n; ++i) {
    std::shared_ptr<Vertex> v = std::allocate_shared<Vertex>(PooledAllocator<Vertex>());
    v->id = static_cast<uint16_t>(i + 1);
    v->label = Text::one();
    v->contract_mark = 0;
    list.push_back(std::move(v));
  }
  return list;
}

void add_edge(Vertex::VertexList& list, uint32_t u, uint32_t v) {
  assert(u >= 1 && u <= list.size() && v >= 1 && v <= list.size() && "arc endpoint out of range");
  Vertex* a = list[u - 1].get();
  Vertex* b = list[v - 1].get();
  a->out_neighbors.push_back(b);
  ++a->out_degree;
  b->in_neighbors.push_back(a);
  ++b->in_degree;
}

void add_edges(Vertex::VertexList& list, std::span<const Arc> arcs) {
  // Each list is sized once for all its new arcs, then every arc is written
  // straight to its place on both ends, in input order. Adding the arcs one by
  // one would grow the lists step by step, copying them each time.
  const size_t n = list.size();
  std::vector<uint32_t> added(2 * n, 0);  // successors of each vertex, then predecessors
  for (const Arc& arc : arcs) {
    assert(arc.from >= 1 && arc.from <= n && arc.to >= 1 && arc.to <= n &&
           "arc endpoint out of range");
    ++added[arc.from - 1U];
    ++added[n + arc.to - 1U];
  }
  // For each vertex, its handle and where its lists' next new entries go,
  // side by side: an arc reads one place for each of its ends, and never
  // waits on the records it writes to.
  struct Ends {
    Vertex* vertex;
    Vertex** next_successor;
    Vertex** next_predecessor;
  };
  const auto ends = std::make_unique_for_overwrite<Ends[]>(n);
  for (size_t v = 0; v < n; ++v) {
    Vertex& vertex = *list[v];
    ends[v] = {&vertex, vertex.out_neighbors.append_unset(added[v]),
               vertex.in_neighbors.append_unset(added[n + v])};
    vertex.out_degree += added[v];
    vertex.in_degree += static_cast<int32_t>(added[n + v]);
  }
  // Scattered arcs reach scattered places: they are asked for ahead, in two
  // stages, first an arc's ends, then, once they are at hand, the places
  // they point to.
  constexpr size_t kEndsAhead = 16, kPlacesAhead = 8;  // counted in arcs
  for (size_t i = 0; i < arcs.size(); ++i) {
    if (i + kEndsAhead < arcs.size()) {
      __builtin_prefetch(&ends[arcs[i + kEndsAhead].from - 1U]);
      __builtin_prefetch(&ends[arcs[i + kEndsAhead].to - 1U]);
    }
    if (i + kPlacesAhead < arcs.size()) {
      __builtin_prefetch(ends[arcs[i + kPlacesAhead].from - 1U].next_successor, 1);
      __builtin_prefetch(ends[arcs[i + kPlacesAhead].to - 1U].next_predecessor, 1);
    }
    Ends& source = ends[arcs[i].from - 1U];
    Ends& target = ends[arcs[i].to - 1U];
    *source.next_successor++ = target.vertex;
    *target.next_predecessor++ = source.vertex;
  }
}

size_t list_room_bytes(size_t arcs) {
  // An arc has an entry at each end; lists of up to two live in the record.
  return 2 * arcs > 2 ? 2 * arcs * sizeof(Vertex*) : 0;
}

void delete_vertex(Vertex::VertexList& /*list*/, std::shared_ptr<Vertex> v) {
  // Remember the predecessors, whose successor lists may be left empty.
  const std::vector<Vertex*> predecessors(v->in_neighbors.begin(), v->in_neighbors.end());
  detach_vertices({v.get()});
  for (Vertex* w : predecessors) give_back_spare(w->out_neighbors);
}

namespace {

// detach_vertices for one vertex, the usual contraction: the same steps
// without the batch's bookkeeping.
void detach_one(Vertex* x, const Vertex* replaced) {
  for (Vertex* w : x->out_neighbors.entries()) {
    if (w == x) continue;
    w->in_neighbors.erase_first_later(x);
    --w->in_degree;
  }
  const std::span<Vertex* const> predecessors = x->in_neighbors.entries();
  for (Vertex* w : predecessors) {
    if (w == x || w == replaced || w->queued) continue;
    w->queued = true;  // a predecessor over parallel arcs is filtered once
    w->out_neighbors.erase_if([x](const Vertex* entry) { return entry == x; });
    w->out_degree = static_cast<uint32_t>(w->out_neighbors.size());
  }
  for (Vertex* w : predecessors) w->queued = false;
  x->drop_own_arcs();
}

}  // namespace

void detach_vertices(const std::vector<Vertex*>& doomed, const Vertex* replaced) {
  // Detaching x one vertex at a time takes, for each successor entry w, one
  // occurrence of x out of w's predecessors, and for each predecessor entry w
  // one occurrence of x out of w's successors if there is one. Since every
  // successor entry is matched by a predecessor entry, the latter takes every
  // occurrence of x. Arcs among the doomed vertices vanish with their lists.
  if (doomed.size() == 1) {
    detach_one(doomed.front(), replaced);
    return;
  }
  for (Vertex* x : doomed) x->being_detached = true;
  static std::vector<Vertex*> predecessors;  // kept for its capacity; the run has one thread
  predecessors.clear();
  for (Vertex* x : doomed) {
    for (Vertex* w : x->out_neighbors.entries()) {
      if (w->being_detached) continue;
      w->in_neighbors.erase_first_later(x);
      --w->in_degree;
    }
    for (Vertex* w : x->in_neighbors.entries()) {
      if (w->being_detached || w->queued || w == replaced) continue;
      w->queued = true;
      predecessors.push_back(w);
    }
  }
  for (Vertex* w : predecessors) {
    w->out_neighbors.erase_if([](const Vertex* entry) { return entry->being_detached; });
    w->out_degree = static_cast<uint32_t>(w->out_neighbors.size());
    w->queued = false;
  }
  for (Vertex* x : doomed) {
    x->drop_own_arcs();
    x->being_detached = false;
  }
}

void free_vertex_list(Vertex::VertexList& list) {
  // One pass: each vertex is emptied and let go while its record is at hand.
  for (std::shared_ptr<Vertex>& v : list) {
    v->in_neighbors.clear();
    v->out_neighbors.clear();
    v.reset();
  }
  list.clear();
}
