/*
 * Reads one graph, analyses it and streams its expression to the output, calling the optional
 * hooks along the way.
 */
#include "plain/run.h"

#include <utility>

#include "io/number_scanner.h"
#include "text/text.h"

void run(InputSource& input, OutputSink& output, const RunOptions& options) {
  NumberScanner scanner(input);
  NativeGraph read = read_native_graph(scanner, options.memory.arc_room(scanner.bytes_left_hint()));
  // Has to run before the analysis is built, which moves the graph out of read.
  if (options.on_input) options.on_input(read);
  const GraphAnalysis analysis(std::move(read.graph), options.memory, options.end);
  if (options.inspect) options.inspect(analysis.vertices());

  // The expression can be far longer than memory, so it is streamed.
  BufferedWriter out(output);
  out.write("C(G): ");
  write_text(analysis.expression(), out);
  out.write("\n");
  out.flush();
}
