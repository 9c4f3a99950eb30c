// What each dialect of DOT (gcc's dumps, LLVM's, any other graph) reads a
// parsed graph with.
#pragma once

#include <graphviz/cgraph.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "graphviz/dot_text.h"
#include "io/function_graph.h"
#include "io/name_table.h"

struct DotOptions {
  /// For a graph that is neither gcc's nor LLVM's: the entry node's name.
  /// Empty: the first node, in file order, without predecessors.
  std::string entry;
};

/// One top-level graph, parsed, with what the text says of it.
struct DotGraph {
  Agraph_t* graph;
  size_t index;   ///< among the text's top-level graphs, from 0
  uint64_t line;  ///< where it starts
  /// Its place in the text, or null where the scan of the text and
  /// Graphviz's parser count the graphs apart.
  const DotText::Graph* text;
  const DotOptions& options;
  std::shared_ptr<NameTable> names;  ///< the input's, which every function shares
  FunctionSink& sink;
};
