#include "graph/vertex.h"

#include <cassert>
#include <cstddef>
#include <memory>
#include <utility>

#include "graph/arena.h"

namespace {

// Records come from one pool for the process: one allocation per chunk
// instead of one per vertex, and records that sit together in memory. Each
// vertex keeps its own reference count; a released record's memory is taken
// again by the next graph's records. The allocator needs no state, so a
// record's control block carries no pointer to it.
class RecordPool {
 public:
  static constexpr size_t kAlignment = 16;

  void expect(size_t bytes) { arena_.expect(bytes); }
  void* take(size_t bytes) {
    if (free_ != nullptr && bytes == free_bytes_) {
      FreeRecord* record = free_;
      free_ = record->next;
      return record;
    }
    return arena_.take(bytes, kAlignment);
  }
  void give_back(void* p, size_t bytes) noexcept {
    // Every record has the same size; a block of another size stays unused.
    if (free_ != nullptr && bytes != free_bytes_) return;
    free_bytes_ = bytes;
    free_ = new (p) FreeRecord{free_};
  }

 private:
  struct FreeRecord {
    FreeRecord* next;
  };
  Arena arena_;
  FreeRecord* free_ = nullptr;
  size_t free_bytes_ = 0;
};

// Never destroyed: records referred to from other objects with static
// storage may outlive any destruction order at exit.
RecordPool& record_pool() {
  static auto* const pool = new RecordPool;
  return *pool;
}

template <typename T>
struct PooledAllocator {
  using value_type = T;
  PooledAllocator() = default;
  template <typename U>
  explicit PooledAllocator(const PooledAllocator<U>& /*other*/) {}
  T* allocate(size_t n) {
    static_assert(alignof(T) <= RecordPool::kAlignment, "records are aligned by the pool");
    return static_cast<T*>(record_pool().take(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) noexcept { record_pool().give_back(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const PooledAllocator<U>& /*other*/) const {
    return true;
  }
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
  Vertex::VertexList list;
  if (n == 0) return list;
  list.reserve(n);
  // The records with their control blocks, which hold the counts.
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

void add_edges(Vertex::VertexList& list, std::span<const uint16_t> arcs) {
  // Each list is sized once for all its new arcs, then every arc is written
  // straight to its place on both ends, in input order. Adding the arcs one by
  // one would grow the lists step by step, copying them each time.
  assert(arcs.size() % 2 == 0 && "arcs come in pairs");
  const size_t n = list.size();
  std::vector<uint32_t> added(2 * n, 0);  // successors of each vertex, then predecessors
  for (size_t i = 0; i < arcs.size(); i += 2) {
    assert(arcs[i] >= 1 && arcs[i] <= n && arcs[i + 1] >= 1 && arcs[i + 1] <= n &&
           "arc endpoint out of range");
    ++added[arcs[i] - 1];
    ++added[n + arcs[i + 1] - 1U];
  }
  NeighborList::expect_entries(arcs.size());  // an arc has an entry at each end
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
  constexpr size_t kEndsAhead = 32, kPlacesAhead = 16;  // counted in numbers, two per arc
  for (size_t i = 0; i < arcs.size(); i += 2) {
    if (i + kEndsAhead < arcs.size()) {
      __builtin_prefetch(&ends[arcs[i + kEndsAhead] - 1U]);
      __builtin_prefetch(&ends[arcs[i + kEndsAhead + 1] - 1U]);
    }
    if (i + kPlacesAhead < arcs.size()) {
      __builtin_prefetch(ends[arcs[i + kPlacesAhead] - 1U].next_successor, 1);
      __builtin_prefetch(ends[arcs[i + kPlacesAhead + 1] - 1U].next_predecessor, 1);
    }
    Ends& source = ends[arcs[i] - 1U];
    Ends& target = ends[arcs[i + 1] - 1U];
    *source.next_successor++ = target.vertex;
    *target.next_predecessor++ = source.vertex;
  }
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
