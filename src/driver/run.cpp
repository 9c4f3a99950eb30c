#include "driver/run.h"

#include <cassert>
#include <utility>

#include "decomposition/decomposition.h"
#include "graph/store_work.h"
#include "graph/vertex.h"
#include "io/number_scanner.h"
#include "text/text.h"
#include "traversal/post_order.h"
#include "traversal/stack.h"

namespace {

// What a kept run hands over for the rest of the process. It stays reachable
// from here, so leak checkers do not count it as lost. Moving lists into it
// allocates nothing, so that a run ending in "out of memory" can still hand
// them over.
struct KeptGraph {
  Vertex::VertexList vertices;
  Vertex::VertexList finishing_order;
  Vertex::VertexList stack_slots;
};

KeptGraph& kept_graph() {
  static auto* const kept = new KeptGraph;
  return *kept;
}

// Ends the graph, and the finishing order that refers to it, on every way out
// of a run, errors included. Released, the next run in the same process
// starts clean and leak checkers stay meaningful; kept, the graph goes with
// the process, which takes its memory back at once, where letting tens of
// thousands of shared records go one by one costs as long as numbering them.
struct GraphEnding {
  Vertex::VertexList& vertices;
  KeptGraph* const kept;  // null when released
  ~GraphEnding() {
    if (kept != nullptr) {
      kept->finishing_order = std::move(topological_sort);
      kept->vertices = std::move(vertices);
      return;
    }
    // The finishing order goes first, so that the records are destroyed with
    // the vertex list, in the order they lie in memory.
    topological_sort.clear();
    free_vertex_list(vertices);
  }
};

}  // namespace

void run(InputSource& input, OutputSink& output, const RunOptions& options) {
  StoreWork::reset();
  topological_sort.clear();
  reset_text_store();
  KeptGraph* const kept = options.end == GraphEnd::kKeepUntilExit ? &kept_graph() : nullptr;

  // Input.
  NumberScanner scanner(input);
  NativeGraph read = read_native_graph(scanner, options.memory.arc_room(scanner.bytes_left_hint()));
  if (options.on_input) options.on_input(read);
  const GraphData& data = read.graph;
  reserve_text_store(options.memory.text_pieces(data.vertex_count));
  Vertex::VertexList vertices = create_vertex_list(data.vertex_count);
  GraphEnding ending{vertices, kept};
  topological_sort.reserve(data.vertex_count);
  add_edges(vertices, data.arcs);
  const size_t arc_count = data.arcs.size();
  std::vector<Arc>().swap(read.graph.arcs);  // stored in the lists now

  // Numbering.
  Stack stack(data.vertex_count);
  post_order_from_roots(vertices, stack);
  if (kept != nullptr) kept->stack_slots = std::move(stack.items);  // numbering was its only use

  // Decomposition.
  const Text expression = DjikstraIsomorphism(vertices);
  assert(StoreWork::touched() <= StoreWork::bound(data.vertex_count, arc_count) &&
         "the lists touched by a run are linear in its graph");
  if (options.inspect) options.inspect(vertices);

  // Output: the expression can be far longer than memory, so it is streamed.
  BufferedWriter out(output);
  out.write("C(G): ");
  write_text(expression, out);
  out.write("\n");
  out.flush();
}
