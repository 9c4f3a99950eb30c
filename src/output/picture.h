// The decomposition drawn over the input graph, as Graphviz DOT.
#pragma once

#include <string>

#include "io/byte_stream.h"
#include "output/function_result.h"

/// One digraph: the input's blocks by name (the entry with a double border)
/// and its arcs as read; every structure of the tree a cluster labelled with
/// its kind and head, nested as the structures are; the arcs the pass left
/// drawn again, red and bold; the vertices removed without text dashed and
/// red. A part that appears in several places is drawn in the first.
/// Precondition: the result has its tree and its input.
void write_picture(const FunctionResult& result, BufferedWriter& out);

/// The same picture, as a string.
std::string picture_of(const FunctionResult& result);

/// --dot: the picture of each function, one digraph after another.
class PictureView : public FunctionView {
 public:
  explicit PictureView(BufferedWriter& out) : out_(out) {}
  void function(const FunctionResult& result) override { write_picture(result, out_); }

 private:
  BufferedWriter& out_;
};
