// One function's flow graph, built from a parsed DOT graph's nodes and edges.
#pragma once

#include <graphviz/cgraph.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "io/function_graph.h"
#include "io/input_error.h"
#include "io/name_table.h"

/// Names longer than these are cut, with "..." after the cut: a function's
/// name is written once a record, a block's in every place the views name
/// it, and an input can apply one long name to many of them.
inline constexpr size_t kMostFunctionNameBytes = 1024;
inline constexpr size_t kMostBlockNameBytes = 256;

/// `name` cut to `most` bytes, "..." after the cut.
std::string cut_name(std::string_view name, size_t most);

/// Numbers the vertices in the order they are added, vertex 1 first, and
/// records the arcs between them; names go into the input's table.
class FunctionBuilder {
 public:
  FunctionBuilder(const std::shared_ptr<NameTable>& names, std::string_view name);

  void add_vertex(Agnode_t* node, std::string_view block);
  const std::vector<Agnode_t*>& nodes() const { return nodes_; }
  bool has(Agnode_t* node) const { return numbers_.count(node) != 0; }
  /// Precondition: both nodes were added.
  void add_arc(Agnode_t* from, Agnode_t* to);
  /// Each block's lines, once every vertex is added: one entry a vertex.
  void set_lines(std::vector<SourceLines> lines) { function_.lines = std::move(lines); }
  void set_location(SourceLines location) { function_.location = location; }

  std::string name() const { return std::string(function_.name); }
  size_t size() const { return nodes_.size(); }
  /// A flow graph has an entry and at most kMaxVertices vertices; `called`
  /// names it in the message ("function f", "graph g").
  std::optional<InputError> size_error(const std::string& called, uint64_t line) const;
  FunctionGraph take();

 private:
  NameTable& names_;
  FunctionGraph function_;
  std::vector<Agnode_t*> nodes_;
  std::unordered_map<Agnode_t*, uint32_t> numbers_;
};

/// The node's out-edges in the file's order (cgraph keeps them by head).
std::vector<Agedge_t*> out_edges_in_file_order(Agraph_t* g, Agnode_t* n);
