#include "graph/vertex.h"

#include <cassert>
#include <cstddef>
#include <utility>

namespace {

// Records come from the graph's arena: one allocation per chunk instead of one
// per vertex, and records that sit together in memory. Each vertex keeps its
// own reference count, and its control block shares ownership of the arena,
// so the arena goes when the last vertex made from it does.
template <typename T>
struct SharedArenaAllocator {
  using value_type = T;
  explicit SharedArenaAllocator(std::shared_ptr<Arena> a) : arena(std::move(a)) {}
  template <typename U>
  SharedArenaAllocator(const SharedArenaAllocator<U>& other) : arena(other.arena) {}
  T* allocate(size_t n) { return static_cast<T*>(arena->allocate(n * sizeof(T), alignof(T))); }
  void deallocate(T* p, size_t n) noexcept { arena->deallocate(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const SharedArenaAllocator<U>& other) const {
    return arena == other.arena;
  }

  std::shared_ptr<Arena> arena;
};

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
  Vertex::VertexList list(n);
  auto arena = std::make_shared<Arena>();
  arena->expect(size_t{n} * (sizeof(Vertex) + 64));  // the records and their control blocks
  const SharedArenaAllocator<Vertex> allocator(arena);
  for (uint32_t i = 0; i < n; ++i) {
    list[i] = std::allocate_shared<Vertex>(allocator, arena.get());
    list[i]->id = static_cast<uint16_t>(i + 1);
    list[i]->label = Text::one();
    list[i]->contract_mark = 0;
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

namespace {

// The arcs' other ends grouped by one end, each group in arc order: a stable
// counting sort. `start` gets each group's first position (n + 1 entries).
void group_by(const std::vector<uint32_t>& arcs, size_t n, size_t key, std::vector<uint32_t>& start,
              std::vector<uint32_t>& others) {
  start.assign(n + 1, 0);
  for (size_t i = key; i < arcs.size(); i += 2) ++start[arcs[i]];
  for (size_t v = 1; v <= n; ++v) start[v] += start[v - 1];
  others.resize(arcs.size() / 2);
  std::vector<uint32_t> next(start.begin(), start.end() - 1);
  for (size_t i = 0; i < arcs.size(); i += 2) {
    others[next[arcs[i + key] - 1]++] = arcs[i + 1 - key] - 1;
  }
}

}  // namespace

void add_edges(Vertex::VertexList& list, const std::vector<uint32_t>& arcs) {
  // Filling every vertex's lists in one go, in vertex order, touches each
  // record once and writes each list front to back; adding the arcs one by
  // one would jump between random records and lists at every arc.
  assert(arcs.size() % 2 == 0 && "arcs come in pairs");
  std::vector<uint32_t> start, others;
  for (const bool successors : {true, false}) {
    group_by(arcs, list.size(), successors ? 0 : 1, start, others);
    for (size_t v = 0; v < list.size(); ++v) {
      Vertex& vertex = *list[v];
      NeighborList& neighbors = successors ? vertex.out_neighbors : vertex.in_neighbors;
      const uint32_t count = start[v + 1] - start[v];
      if (count == 0) continue;
      neighbors.reserve(neighbors.size() + count);
      for (uint32_t j = start[v]; j < start[v + 1]; ++j) neighbors.push_back(list[others[j]].get());
      if (successors) {
        vertex.out_degree += count;
      } else {
        vertex.in_degree += static_cast<int32_t>(count);
      }
    }
  }
}

void delete_vertex(Vertex::VertexList& /*list*/, std::shared_ptr<Vertex> v) {
  // Remember the predecessors, whose successor lists may be left empty.
  const std::vector<Vertex*> predecessors(v->in_neighbors.begin(), v->in_neighbors.end());
  detach_vertices({v.get()});
  for (Vertex* w : predecessors) give_back_spare(w->out_neighbors);
}

void detach_vertices(const std::vector<Vertex*>& doomed) {
  // Detaching x one vertex at a time takes, for each successor entry w, one
  // occurrence of x out of w's predecessors, and for each predecessor entry w
  // one occurrence of x out of w's successors if there is one. Since every
  // successor entry is matched by a predecessor entry, the latter takes every
  // occurrence of x. Arcs among the doomed vertices vanish with their lists.
  for (Vertex* x : doomed) x->being_detached = true;
  static std::vector<Vertex*> predecessors;  // kept for its capacity; the run has one thread
  predecessors.clear();
  for (Vertex* x : doomed) {
    for (Vertex* w : x->out_neighbors) {
      if (w->being_detached) continue;
      w->in_neighbors.erase_first_later(x);
      --w->in_degree;
    }
    for (Vertex* w : x->in_neighbors) {
      if (w->being_detached || w->queued) continue;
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
    x->out_neighbors.clear();
    x->in_neighbors.clear();
    x->out_degree = 0;
    x->in_degree = 0;
  }
  for (Vertex* x : doomed) x->being_detached = false;
}

void free_vertex_list(Vertex::VertexList& list) {
  for (const std::shared_ptr<Vertex>& v : list) {
    v->in_neighbors.clear();
    v->out_neighbors.clear();
  }
  list.clear();
}

Vertex* first_successor(const Vertex& v) {
  return v.out_neighbors.empty() ? nullptr : v.out_neighbors.front();
}
