#include "decomposition/contraction.h"

#include <cassert>
#include <vector>

void contractGraph(Vertex::VertexList& members, char code) {
  assert(!members.empty() && (code != 'f' || members.size() >= 2) && "too few members");
  const std::shared_ptr<Vertex>& first = members.front();
  const std::shared_ptr<Vertex>& last = members.back();
  const Vertex::VertexList saved_successors = last->out_neighbors;

  // The loop body is no predecessor of the exit, so it is a second start;
  // pushed last, it is taken first.
  std::vector<Vertex*> work{last.get()};
  if (code == 'f') work.push_back(members[1].get());
  while (!work.empty()) {
    Vertex* x = work.back();
    work.pop_back();
    if (x->contract_mark != 0) continue;
    x->contract_mark = 1;
    for (const std::shared_ptr<Vertex>& p : x->in_neighbors) {
      if (p->post_number < first->post_number) work.push_back(p.get());
    }
    delete_vertex(members, x->shared_from_this());
  }

  first->out_neighbors = saved_successors;
  first->out_degree = static_cast<uint32_t>(saved_successors.size());
  for (const std::shared_ptr<Vertex>& p : saved_successors) {
    p->in_neighbors.push_back(first);
    ++p->in_degree;
  }
  first->contract_mark = 0;
}
