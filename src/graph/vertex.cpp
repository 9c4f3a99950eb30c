#include "graph/vertex.h"

#include <cassert>
#include <cstddef>
#include <memory>
#include <utility>

#include "graph/arc_store.h"
#include "memory/record_pool.h"

void Vertex::remove_out_neighbor(const std::shared_ptr<Vertex>& w) {
  const uint32_t p = first_position_of(out_neighbors, w.get());
  if (p == out_neighbors.end_position()) return;
  ArcStore::erase_successor_leaving_predecessor(*this, p);
}

void Vertex::remove_in_neighbor(const std::shared_ptr<Vertex>& w) {
  const uint32_t p = first_position_of(in_neighbors, w.get());
  if (p == in_neighbors.end_position()) return;
  ArcStore::erase_predecessor_leaving_successor(*this, p);
}

Vertex::VertexList create_vertex_list(uint32_t n) {
  Vertex::VertexList list;
  if (n == 0) return list;
  list.reserve(n);
  // The records with their control blocks, which hold the counts, in one
  // piece. A control block is 16 bytes in the usual library; were it larger,
  // the last records would only take a second piece.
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
  Vertex& a = *list[u - 1];
  Vertex& b = *list[v - 1];
  ArcStore::add_arc(a, b);
}

void add_edges(Vertex::VertexList& list, std::span<const Arc> arcs) {
  ArcStore::add_arcs(list, arcs);
}

void delete_vertex(Vertex::VertexList& /*list*/, std::shared_ptr<Vertex> v) {
  // Remember the predecessors, whose successor lists may be left empty.
  const std::vector<Vertex*> predecessors(v->in_neighbors.begin(), v->in_neighbors.end());
  Vertex* const taken[] = {v.get()};
  ArcStore::detach(taken, nullptr);
  // An emptied list gives its room back; a list that keeps entries keeps its
  // room too, so that removals never copy what remains.
  for (Vertex* w : predecessors) {
    if (w->out_neighbors.empty()) w->out_neighbors.release();
  }
}

void fold_successors(std::span<Vertex* const> taken, Vertex& first, Vertex& last,
                     bool last_among_taken) {
  if (!last_among_taken) {
    // `last` keeps its arcs, so `first` gets new ones to the same vertices,
    // chosen before any of them is detached.
    std::vector<Vertex*> successors(last.out_neighbors.begin(), last.out_neighbors.end());
    ArcStore::detach(taken, nullptr);
    ArcStore::drop_successors(first);
    for (Vertex* w : successors) {
      ArcStore::add_arc(first, *w);
    }
    return;
  }
  // Every arc that `first` takes has a predecessor entry, for it.
  ArcStore::rematch_successors(last);
  ArcStore::detach(taken, last.out_neighbors.cell());
  if (&first == &last) return;  // its own list stays
  ArcStore::drop_successors(first);
  ArcStore::take_successors(first, last);
}

void fold_sole_successor(Vertex& first, Vertex& last) {
  ArcStore::fold_sole_successor(first, last);
}

void free_vertex_list(Vertex::VertexList& list) {
  // One pass: each vertex is emptied and let go while its record is at hand.
  for (std::shared_ptr<Vertex>& v : list) {
    ArcStore::forget_arcs(*v);
    v.reset();
  }
  list.clear();
}
