#include "driver/run.h"

#include "decomposition/decomposition.h"
#include "graph/arena.h"
#include "graph/vertex.h"
#include "io/graph_reader.h"
#include "io/number_scanner.h"
#include "text/text.h"
#include "traversal/post_order.h"
#include "traversal/stack.h"

namespace {

// Releases the graph, and the finishing order that refers to it, on every way
// out of a run, errors included, so that the next run in the same process
// starts clean and leak checkers stay meaningful.
struct GraphRelease {
  Vertex::VertexList& vertices;
  ~GraphRelease() {
    // The finishing order goes first, so that the records are destroyed with
    // the vertex list, in the order they lie in memory.
    topological_sort.clear();
    free_vertex_list(vertices);
  }
};

}  // namespace

void run(InputSource& input, OutputSink& output, const GraphInspector& inspect) {
  topological_sort.clear();
  reset_text_store();

  // Input.
  NumberScanner scanner(input);
  const uint32_t n = read_vertex_count(scanner);
  Vertex::VertexList vertices = create_vertex_list(n);
  GraphRelease release{vertices};
  topological_sort.reserve(n);
  if (!memory_is_limited()) reserve_text_store(n);
  read_arcs(scanner, vertices);

  // Numbering.
  Stack stack(n);
  post_order_from_roots(vertices, stack);

  // Decomposition.
  const Text expression = DjikstraIsomorphism(vertices);
  if (inspect) inspect(vertices);

  // Output: the expression can be far longer than memory, so it is streamed.
  BufferedWriter out(output);
  out.write("C(G): ");
  write_text(expression, out);
  out.write("\n");
  out.flush();
}
