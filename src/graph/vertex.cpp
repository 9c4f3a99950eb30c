#include "graph/vertex.h"

#include <cassert>
#include <cstddef>
#include <new>

namespace {

// Vertices are made in bulk from a few large chunks: one allocation per chunk
// instead of per vertex, and records that sit together in memory. Every
// vertex keeps its own reference count; the chunks go when the last vertex
// made from them does.
class VertexArena {
 public:
  void* take(size_t bytes, size_t alignment) {
    used_ = (used_ + alignment - 1) / alignment * alignment;
    if (chunks_.empty() || used_ + bytes > kChunkBytes) {
      chunks_.push_back(std::make_unique<std::byte[]>(std::max(kChunkBytes, bytes)));
      used_ = 0;
    }
    void* p = chunks_.back().get() + used_;
    used_ += bytes;
    return p;
  }

 private:
  static constexpr size_t kChunkBytes = 256 * 1024;
  std::vector<std::unique_ptr<std::byte[]>> chunks_;
  size_t used_ = 0;
};

template <typename T>
struct ArenaAllocator {
  using value_type = T;
  explicit ArenaAllocator(std::shared_ptr<VertexArena> a) : arena(std::move(a)) {}
  template <typename U>
  ArenaAllocator(const ArenaAllocator<U>& other) : arena(other.arena) {}
  T* allocate(size_t n) { return static_cast<T*>(arena->take(n * sizeof(T), alignof(T))); }
  void deallocate(T*, size_t) noexcept {}  // released with the whole arena
  template <typename U>
  bool operator==(const ArenaAllocator<U>& other) const { return arena == other.arena; }

  std::shared_ptr<VertexArena> arena;
};

// Shrinks a list that has lost most of its entries, so that removals give
// memory back without copying a list on every removal.
void give_back_spare(NeighborList& list) {
  if (list.size() <= list.capacity() / 2) list.shrink_to_fit();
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
  const ArenaAllocator<Vertex> allocator(std::make_shared<VertexArena>());
  for (uint32_t i = 0; i < n; ++i) {
    list[i] = std::allocate_shared<Vertex>(allocator);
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

void add_edges(Vertex::VertexList& list, const std::vector<uint32_t>& arcs) {
  assert(arcs.size() % 2 == 0 && "arcs come in pairs");
  std::vector<uint32_t> out_count(list.size()), in_count(list.size());
  for (size_t i = 0; i < arcs.size(); i += 2) {
    ++out_count[arcs[i] - 1];
    ++in_count[arcs[i + 1] - 1];
  }
  for (size_t i = 0; i < list.size(); ++i) {
    list[i]->out_neighbors.reserve(list[i]->out_neighbors.size() + out_count[i]);
    list[i]->in_neighbors.reserve(list[i]->in_neighbors.size() + in_count[i]);
  }
  for (size_t i = 0; i < arcs.size(); i += 2) add_edge(list, arcs[i], arcs[i + 1]);
}

void delete_vertex(Vertex::VertexList& /*list*/, std::shared_ptr<Vertex> v) {
  detach_vertices({v.get()});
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
    give_back_spare(w->out_neighbors);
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
