// One flow graph from a reader's value: built, numbered and decomposed.
#pragma once

#include <cstddef>
#include <memory>

#include "decomposition/structure.h"
#include "graph/vertex.h"
#include "io/graph_data.h"
#include "memory/list_room.h"
#include "memory/run_memory.h"
#include "text/text.h"

/// What becomes of the graph when an analysis ends.
enum class GraphEnd {
  kRelease,        ///< released with the analysis
  kKeepUntilExit,  ///< held for a process that ends right after
};

/// Builds the graph of a reader's value, numbers its vertices in finishing
/// order and runs the decomposition pass. The analysis owns its texts, which
/// live as long as it and are read while it lives; the finishing order is the
/// process's one global list. So one analysis lives at a time on a thread;
/// the next may start once this one is gone.
class GraphAnalysis {
 public:
  /// Shows each structure to `observer`, when given, as the pass finds it.
  /// Throws std::bad_alloc when memory runs out, leaving no graph behind.
  GraphAnalysis(GraphData data, const RunMemory& memory, GraphEnd end = GraphEnd::kRelease,
                StructureObserver* observer = nullptr);
  ~GraphAnalysis();
  GraphAnalysis(const GraphAnalysis&) = delete;
  GraphAnalysis& operator=(const GraphAnalysis&) = delete;

  /// The label of vertex 1: the decomposition's expression.
  const Text& expression() const { return expression_; }
  /// The contracted graph as the pass left it.
  const Vertex::VertexList& vertices() const { return vertices_; }
  /// Successor entries left when the pass ended: 0 when it reduced the
  /// graph to vertices without arcs.
  size_t remaining_arcs() const;

 private:
  // First made, last gone: every text of the run is made in this store, and
  // every list of its graph takes its room from this arena.
  text_store::Store texts_;
  text_store::CurrentStore current_texts_{texts_};
  std::unique_ptr<Arena> lists_ = std::make_unique<Arena>();
  CurrentListRoom current_lists_{*lists_};
  Vertex::VertexList vertices_;
  Text expression_;
  GraphEnd end_;
};
