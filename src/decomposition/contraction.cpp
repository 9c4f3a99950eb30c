#include "decomposition/contraction.h"

#include <cassert>

#include "memory/small_vector.h"

// Scratch lives in each call's frame: a structure's walk takes a few
// vertices, so the usual call allocates nothing, and calls share nothing.
constexpr size_t kUsualWalk = 16;

void contractGraph(Vertex::VertexList& members, char code) {
  SmallVector<Vertex*, kUsualWalk> handles;
  for (const std::shared_ptr<Vertex>& m : members) handles.push_back(m.get());
  contractGraph(std::span<Vertex* const>(handles.data(), handles.size()), code);
}

void contractGraph(std::span<Vertex* const> members, char code) {
  assert(!members.empty() && (code != 'f' || members.size() >= 2) && "too few members");
  Vertex* first = members.front();
  Vertex* last = members.back();
  // A walk skips a vertex that an earlier walk took; then `last` keeps its arcs.
  const bool walk_takes_last = last->contract_mark == 0;
  if (code != 'f' && walk_takes_last && last != first && last->in_degree == 1 &&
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
  SmallVector<Vertex*, kUsualWalk> work, taken;
  work.push_back(last);
  if (code == 'f') work.push_back(members[1]);  // the body: no predecessor of the exit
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
  fold_successors(std::span<Vertex* const>(taken.data(), taken.size()), *first, *last,
                  walk_takes_last);
  first->contract_mark = 0;
}
