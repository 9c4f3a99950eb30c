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
  // Kept for its capacity across roots, so that a graph of many small roots
  // allocates once; the run has one thread and post_order does not nest.
  static std::vector<Frame> path;
  path.clear();
  v->state = 1;
  stack.push(v);
  path.push_back({v.get(), 0});
  // The successors are scattered records: ask for their states a few ahead
  // of reading them, first when a vertex is entered, then along its scan.
  constexpr size_t kAhead = 8;
  const auto prefetch_successors = [](const Vertex* x) {
    const std::span<Vertex* const> successors = x->out_neighbors.entries();
    for (size_t i = 0; i < successors.size() && i < kAhead; ++i) {
      __builtin_prefetch(&successors[i]->state);
    }
  };
  prefetch_successors(v.get());
  while (!path.empty()) {
    Frame& frame = path.back();
    const std::span<Vertex* const> successors = frame.vertex->out_neighbors.entries();
    const size_t count = successors.size();
    while (frame.next_successor < count && successors[frame.next_successor]->state != 0) {
      ++frame.next_successor;  // on the path (back arc) or finished: skipped
      if (frame.next_successor + kAhead < count) {
        __builtin_prefetch(&successors[frame.next_successor + kAhead]->state);
      }
    }
    if (frame.next_successor == count) {
      finish(stack, *frame.vertex);
      path.pop_back();
      continue;
    }
    Vertex* w = successors[frame.next_successor++];
    w->state = 1;
    prefetch_successors(w);
    stack.push(shared_reference(list, w));
    path.push_back({w, 0});
  }
}

void post_order_from_roots(Vertex::VertexList& list, Stack& stack) {
  for (const std::shared_ptr<Vertex>& v : list) {
    if (v->state == 0 && v->in_neighbors.empty()) post_order(list, v, stack);
  }
}
