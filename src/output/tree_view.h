// The decomposition of each function as an indented tree a person can read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "io/byte_stream.h"
#include "output/function_view.h"

/// A header line with the function's numbers, then one line per node:
/// each structure named in words with the block that heads it, each part
/// with its role, each statement with its block. A node that appears in
/// several places is written once, marked "#N", and named "#N again"
/// afterwards; a row of sequences is one list, and lines deeper than 24
/// levels give their depth in digits instead of more indentation, so the
/// view stays linear in the graph. When the pass left arcs, the lines after
/// the tree list the parts it left, numbered, each with the structure it
/// stands for, then the arcs between them by those numbers, with the input
/// arcs they came from; then the blocks removed without text; then the prime
/// decomposition (prime_tree_lines.h). Functions are separated by an empty
/// line.
class TreeView : public FunctionView {
 public:
  TreeView(BufferedWriter& out, const ViewSettings& settings) : out_(out), settings_(settings) {}
  void function(const FunctionAnalysis& result, const Judgement& judgement) override;

 private:
  BufferedWriter& out_;
  ViewSettings settings_;
  bool first_ = true;
};
