/*
 * Writes a graph as decimal text; the string form runs the same code into a memory sink, so both
 * give identical text.
 */
#include "io/native_writer.h"

void write_native_graph(const GraphData& graph, BufferedWriter& out) {
  out.write(std::to_string(graph.vertex_count));
  out.write("\n");
  for (const Arc& arc : graph.arcs) {
    out.write(std::to_string(arc.from));
    out.write(" ");
    out.write(std::to_string(arc.to));
    out.write("\n");
  }
}

std::string native_text(const GraphData& graph) {
  StringSink sink;
  BufferedWriter out(sink);
  write_native_graph(graph, out);
  // Must come before text() so that bytes still buffered reach the sink.
  out.flush();
  return sink.text();
}
