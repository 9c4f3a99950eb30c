// One function's flow graph as every reader returns it, with its names and
// source lines.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "io/graph_data.h"
#include "io/input_error.h"
#include "io/name_table.h"

/// Where something lies in the program's source: a file and a range of lines.
struct SourceLines {
  std::string_view file;  ///< empty when unknown
  uint32_t first = 0;     ///< 0 when unknown
  uint32_t last = 0;      ///< the same as first for one line

  bool known() const { return first != 0; }
};

/// A function's flow graph: vertex 1 is its entry, and vertex v is the block
/// blocks[v - 1] ("bb 3", "ENTRY", "%6", "for.cond", a node's name). Every
/// view is into `names`, which the function shares with the other functions
/// of its input.
struct FunctionGraph {
  std::shared_ptr<const NameTable> names;
  std::string_view name;
  GraphData graph;
  std::vector<std::string_view> blocks;
  /// Each block's lines, one entry per vertex, or empty when the input gives none.
  std::vector<SourceLines> lines;
  /// Where the function is defined, when the input says.
  SourceLines location;
};

/// What a reader hands on, function by function, in the input's order.
class FunctionSink {
 public:
  virtual ~FunctionSink() = default;
  virtual void function(FunctionGraph&& function) = 0;
  /// A function that cannot be read (no entry, more than 65535 blocks, ...);
  /// `why` says where, when the input has lines.
  virtual void function_failed(std::string_view name, const InputError& why) = 0;
};
