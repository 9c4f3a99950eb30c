#include "traversal/post_order.h"

#include <cassert>
#include <vector>

Vertex::VertexList topological_sort;

namespace {

// One vertex of the current path and the position of its next successor to look at.
struct Frame {
  Vertex* vertex;
  size_t next_successor;
};

void finish(Stack& stack, Vertex& v) {
  std::shared_ptr<Vertex> x = stack.pop();
  assert(x.get() == &v && "every push is matched by the pop of the same visit");
  x->post_number = static_cast<uint16_t>(topological_sort.size() + 1);
  topological_sort.push_back(std::move(x));
  v.state = 2;
}

}  // namespace

void post_order(Vertex::VertexList& list, std::shared_ptr<Vertex> v, Stack& stack) {
  // The recursive definition, unrolled: the frames are the nested calls, and a
  // frame resumes its successor scan exactly where the child call was made.
  // The innermost call lives in locals; the ones around it wait on `path`,
  // which is kept for its capacity across roots, so that a graph of many
  // small roots allocates once; the run has one thread and post_order does
  // not nest.
  static std::vector<Frame> path;
  path.clear();
  // The successors are scattered records: ask for them a few ahead of
  // reading them, first when a vertex is entered, then along its scan.
  // Entering a vertex reads its state and raises its reference count.
  constexpr size_t kAhead = 8;
  const auto prefetch_successors = [](std::span<Vertex* const> successors) {
    for (size_t i = 0; i < successors.size() && i < kAhead; ++i) prefetch_vertex(successors[i]);
  };
  Vertex* vertex = v.get();
  vertex->state = 1;
  stack.push(std::move(v));
  std::span<Vertex* const> successors = vertex->out_neighbors.entries();
  prefetch_successors(successors);
  size_t next = 0;
  for (;;) {
    const size_t count = successors.size();
    while (next < count && successors[next]->state != 0) {
      ++next;  // on the path (back arc) or finished: skipped
      if (next + kAhead < count) prefetch_vertex(successors[next + kAhead]);
    }
    if (next == count) {
      finish(stack, *vertex);
      if (path.empty()) return;
      vertex = path.back().vertex;
      next = path.back().next_successor;
      path.pop_back();
      successors = vertex->out_neighbors.entries();
      continue;
    }
    Vertex* w = successors[next++];
    path.push_back({vertex, next});
    w->state = 1;
    stack.push(shared_reference(list, w));
    vertex = w;
    successors = w->out_neighbors.entries();
    prefetch_successors(successors);
    next = 0;
  }
}

void post_order_from_roots(Vertex::VertexList& list, Stack& stack) {
  for (const std::shared_ptr<Vertex>& v : list) {
    if (v->state == 0 && v->in_neighbors.empty()) post_order(list, v, stack);
  }
}
