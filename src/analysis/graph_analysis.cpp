#include "analysis/graph_analysis.h"

#include <cassert>
#include <utility>
#include <vector>

#include "decomposition/decomposition.h"
#include "memory/run_work.h"
#include "traversal/post_order.h"
#include "traversal/stack.h"

namespace {

// What a kept graph hands over for the rest of the process. It stays
// reachable from here, so leak checkers do not count it as lost. Moving
// lists into it allocates nothing, so that a run ending in "out of memory"
// can still hand them over.
struct KeptGraph {
  Vertex::VertexList vertices;
  Vertex::VertexList finishing_order;
  std::unique_ptr<Arena> lists;  // the room of its lists
};

KeptGraph& kept_graph() {
  static auto* const kept = new KeptGraph;
  return *kept;
}

// Released, the next analysis in the same process starts clean and leak
// checkers stay meaningful; kept, the graph goes with the process, which
// takes its memory back at once, where letting tens of thousands of records
// go one by one costs as long as numbering them.
void end_graph(Vertex::VertexList& vertices, GraphEnd end, std::unique_ptr<Arena>& lists) {
  if (end == GraphEnd::kKeepUntilExit) {
    KeptGraph& kept = kept_graph();
    if (kept.lists) {
      // A graph kept before goes now, its lists back into their own arena.
      const CurrentListRoom its_own(*kept.lists);
      kept.finishing_order.clear();
      kept.vertices.clear();
    }
    kept.finishing_order = std::move(topological_sort);
    kept.vertices = std::move(vertices);
    kept.lists = std::move(lists);
    return;
  }
  // The finishing order goes first, so that the records are destroyed with
  // the vertex list, in the order they lie in memory.
  topological_sort.clear();
  free_vertex_list(vertices);
}

}  // namespace

GraphAnalysis::GraphAnalysis(GraphData data, const RunMemory& memory, GraphEnd end,
                             StructureObserver* observer)
    : end_(end) {
  assert(topological_sort.empty() && "one analysis at a time: the finishing order is shared");
  RunWork::reset();
  try {
    reserve_text_store(memory.text_pieces(data.vertex_count));
    vertices_ = create_vertex_list(data.vertex_count);
    topological_sort.reserve(data.vertex_count);
    add_edges(vertices_, data.arcs);
    const size_t arcs = data.arcs.size();
    std::vector<Arc>().swap(data.arcs);  // stored in the lists now

    Stack stack(data.vertex_count);
    post_order_from_roots(vertices_, stack);

    expression_ = DjikstraIsomorphism(vertices_, observer);
    assert(RunWork::done() <= RunWork::bound(data.vertex_count, arcs) &&
           "the work of a run is linear in its graph");
    (void)arcs;
  } catch (...) {
    end_graph(vertices_, end_, lists_);
    throw;
  }
}

GraphAnalysis::~GraphAnalysis() { end_graph(vertices_, end_, lists_); }

size_t GraphAnalysis::remaining_arcs() const {
  size_t arcs = 0;
  for (const auto& v : vertices_) arcs += v->out_neighbors.size();
  return arcs;
}
