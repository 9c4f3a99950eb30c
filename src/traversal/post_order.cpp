#include "traversal/post_order.h"

#include <cassert>
#include <vector>

Vertex::VertexList topological_sort;

namespace {

// One vertex of the current path and the position of its next successor to look at.
struct Frame {
  Vertex* vertex;
  uint32_t next_successor;
};

void finish(Stack& stack, Vertex& v) {
  std::shared_ptr<Vertex> x = stack.pop();
  assert(x.get() == &v && "every push is matched by the pop of the same visit");
  x->post_number = static_cast<uint16_t>(topological_sort.size() + 1);
  topological_sort.push_back(std::move(x));
  v.state = VisitState::kFinished;
}

// post_order with the frames of the paths around the innermost call in
// `path`, which a caller that starts many traversals keeps for its capacity.
void post_order_on(Vertex::VertexList& list, std::shared_ptr<Vertex> v, Stack& stack,
                   std::vector<Frame>& path) {
  // The recursive definition, unrolled: the frames are the nested calls, and a
  // frame resumes its successor scan exactly where the child call was made.
  // The innermost call lives in locals; the ones around it wait on `path`.
  path.clear();
  Vertex* vertex = v.get();
  vertex->state = VisitState::kOnPath;
  stack.push(std::move(v));
  uint32_t next = vertex->out_neighbors.first_position();
  for (;;) {
    const SuccessorList& successors = vertex->out_neighbors;
    while (next < successors.end_position() &&
           successors.vertex_at(next)->state != VisitState::kUnvisited) {
      next = successors.next_position(next);  // on the path (back arc) or finished: skipped
    }
    if (next >= successors.end_position()) {
      finish(stack, *vertex);
      if (path.empty()) return;
      vertex = path.back().vertex;
      next = path.back().next_successor;
      path.pop_back();
      continue;
    }
    Vertex* w = successors.vertex_at(next);
    path.push_back({vertex, successors.next_position(next)});
    w->state = VisitState::kOnPath;
    stack.push(shared_reference(list, w));
    vertex = w;
    next = w->out_neighbors.first_position();
  }
}

}  // namespace

void post_order(Vertex::VertexList& list, std::shared_ptr<Vertex> v, Stack& stack) {
  std::vector<Frame> path;
  post_order_on(list, std::move(v), stack, path);
}

void post_order_from_roots(Vertex::VertexList& list, Stack& stack) {
  std::vector<Frame> path;  // for all roots: a graph of many small roots allocates once
  for (const std::shared_ptr<Vertex>& v : list) {
    if (v->state == VisitState::kUnvisited && v->in_neighbors.empty())
      post_order_on(list, v, stack, path);
  }
}
