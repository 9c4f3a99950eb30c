// Writing a graph in the native format.
#pragma once

#include <string>

#include "io/byte_stream.h"
#include "io/graph_data.h"

/// The vertex count on a line, then one arc "u v" a line: input that
/// isomorfismo reads as this graph.
void write_native_graph(const GraphData& graph, BufferedWriter& out);

/// The same, as a string.
std::string native_text(const GraphData& graph);
