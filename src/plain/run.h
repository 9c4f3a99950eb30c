// One run of the tool: read a flow graph, number it, decompose it, print it.
#pragma once

#include <functional>

#include "analysis/graph_analysis.h"
#include "graph/vertex.h"
#include "io/byte_stream.h"
#include "io/native_reader.h"
#include "memory/run_memory.h"

/// Called with the contracted graph after the decomposition, before the line
/// is written; lets checkers look at the store's invariants.
using GraphInspector = std::function<void(const Vertex::VertexList&)>;

struct RunOptions {
  GraphInspector inspect = {};
  GraphEnd end = GraphEnd::kRelease;
  /// Called once the input is read, before anything is written: where the
  /// arc list ended, so that a caller can tell a cut-short input.
  std::function<void(const NativeGraph&)> on_input = {};
  /// What the run sets aside ahead of need; asked of the process by default.
  RunMemory memory = RunMemory::probe();
};

/// Reads the graph from `input` and writes the line "C(G): <expression>\n" to
/// `output`. Throws InputError for rejected input (nothing is written then),
/// StreamError for a failed read or write, std::bad_alloc when memory runs out.
/// Released, it leaves no graph behind, so it can be called again in the same
/// process.
void run(InputSource& input, OutputSink& output, const RunOptions& options = {});
