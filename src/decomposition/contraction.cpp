#include "decomposition/contraction.h"

#include <cassert>
#include <vector>

namespace {

// Scratch kept for its capacity across calls; the run has one thread.
std::vector<Vertex*> handles, saved_successors, work, taken;

// The contraction when the last member's one predecessor is the first, as in
// every sequence: the walk would take the last member alone. Its successors
// move to the first member directly, with the same end state.
void fold_sole_successor(Vertex* first, Vertex* last) {
  last->contract_mark = 1;  // taken, as the walk marks it
  first->out_neighbors.assign(last->out_neighbors.begin(), last->out_neighbors.end());
  first->out_degree = last->out_degree;
  for (Vertex* w : first->out_neighbors) w->in_neighbors.erase_first_later(last);
  for (Vertex* w : first->out_neighbors) w->in_neighbors.push_back(first);
  last->drop_own_arcs();
  first->contract_mark = 0;
}

}  // namespace

void contractGraph(Vertex::VertexList& members, char code) {
  handles.clear();
  for (const std::shared_ptr<Vertex>& m : members) handles.push_back(m.get());
  contractGraph(std::span<Vertex* const>(handles), code);
}

void contractGraph(std::span<Vertex* const> members, char code) {
  assert(!members.empty() && (code != 'f' || members.size() >= 2) && "too few members");
  Vertex* first = members.front();
  Vertex* last = members.back();
  if (code != 'f' && last != first && last->in_degree == 1 && last->in_neighbors.front() == first &&
      last->contract_mark == 0) {
    fold_sole_successor(first, last);
    return;
  }
  const std::span<Vertex* const> exits = last->out_neighbors.entries();
  saved_successors.assign(exits.begin(), exits.end());

  // The walk decides what is detached; the detaching itself is done at the end
  // in one batch. Reading predecessor lists before their vertices' neighbours
  // are detached only adds entries for vertices the walk has already marked,
  // which it skips, so the walk takes the same vertices as when detaching
  // each vertex as it is taken.
  work.clear();
  work.push_back(last);
  if (code == 'f') work.push_back(members[1]);  // the body: no predecessor of the exit
  taken.clear();
  const uint16_t first_number = first->post_number;
  while (!work.empty()) {
    Vertex* x = work.back();
    work.pop_back();
    if (x->contract_mark != 0) continue;
    x->contract_mark = 1;
    for (Vertex* p : x->in_neighbors.entries()) {
      if (p->post_number < first_number) work.push_back(p);
    }
    taken.push_back(x);
  }
  // The first member's successors are replaced below, so they need no
  // filtering.
  detach_vertices(taken, first);

  first->out_neighbors.assign(saved_successors.begin(), saved_successors.end());
  first->out_degree = static_cast<uint32_t>(saved_successors.size());
  for (Vertex* p : saved_successors) {
    p->in_neighbors.push_back(first);
    ++p->in_degree;
  }
  first->contract_mark = 0;
}
