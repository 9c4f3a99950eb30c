#include "decomposition/contraction.h"

#include <cassert>
#include <vector>

namespace {

// Scratch kept for its capacity across calls; the run has one thread.
std::vector<Vertex*> handles, work, taken;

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
  // A walk skips a vertex that an earlier walk took; then `last` keeps its arcs.
  const bool last_taken = last->contract_mark == 0;
  if (code != 'f' && last_taken && last != first && last->in_degree == 1 &&
      last->in_neighbors.front() == first) {
    // The walk would take the last member alone, as in every sequence.
    last->contract_mark = 1;
    fold_sole_successor(*first, *last);
    first->contract_mark = 0;
    return;
  }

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
    for (Vertex* p : x->in_neighbors) {
      if (p->post_number < first_number) work.push_back(p);
    }
    taken.push_back(x);
  }
  fold_successors(taken, *first, *last, last_taken);
  first->contract_mark = 0;
}
