// One run of the tool: read a flow graph, number it, decompose it, print it.
#pragma once

#include "io/byte_stream.h"

/// Reads the graph from `input` and writes the line "C(G): <expression>\n" to
/// `output`. Throws InputError for rejected input (nothing is written then),
/// StreamError for a failed read or write, std::bad_alloc when memory runs out.
/// Leaves no graph behind, so it can be called again in the same process.
void run(InputSource& input, OutputSink& output);
