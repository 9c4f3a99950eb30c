// What the views of the companion command read about one decomposed function.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/graph_analysis.h"
#include "analysis/structure_tree.h"
#include "io/graph_data.h"
#include "output/function_facts.h"

struct FunctionResult {
  std::string_view file;                        ///< "-" for standard input
  const std::string* function;                  ///< null for native input, which names none
  const std::vector<std::string_view>* blocks;  ///< vertex v's block at v - 1; null: numbers
  std::string_view label;                       ///< what a line starts with, or empty
  uint32_t vertices;
  size_t arcs;
  const GraphAnalysis& analysis;
  const std::optional<std::string>& native;  ///< the graph in the native format, when asked for
  /// What the views of the structure read; null when no view asked for them.
  const StructureTree* tree = nullptr;
  uint32_t root = 0;  ///< vertex 1's node in the tree
  const FunctionFacts* facts = nullptr;
  const GraphData* input = nullptr;  ///< the arcs as read, for a picture

  /// Vertex v's name: its block's, or its number.
  std::string block(uint32_t v) const {
    return blocks != nullptr ? std::string((*blocks)[v - 1]) : std::to_string(v);
  }
  /// The function's name for a person: its own, or its input's.
  std::string title() const { return function != nullptr ? *function : std::string(file); }
};

/// Writes each function's result in one form, then what comes after the last.
class FunctionView {
 public:
  virtual ~FunctionView() = default;
  virtual void function(const FunctionResult& result) = 0;
  virtual void finish() {}
};
