// The decomposition drawn over the input graph, as Graphviz DOT.
#pragma once

#include <cstdint>
#include <string>

#include "io/byte_stream.h"
#include "output/function_view.h"

/// Blocks above which a picture is not laid out (--svg declines it, the HTML
/// page has none). Graphviz's dot layout grows much faster than the graph:
/// measured here, a structured function of 1000 blocks takes 0.6 s and of
/// 2000 blocks 1.8 s, nested while loops of 2000 blocks 25 s, and an
/// unstructured graph of 400 blocks and 560 arcs more than a minute.
inline constexpr uint32_t kMostBlocksToDraw = 2000;

/// One digraph: the input's blocks by name (the entry with a double border)
/// and its arcs as read; every structure of the tree a cluster labelled with
/// its kind and head, nested as the structures are, and each part the pass
/// left a cluster of its own; the input arcs behind the arcs the pass left
/// red and bold; the blocks removed without text dashed and red. A part
/// that appears in several places is drawn in the first.
void write_picture(const FunctionAnalysis& result, BufferedWriter& out);

/// The same picture, as a string.
std::string picture_of(const FunctionAnalysis& result);

/// --dot: the picture of each function, one digraph after another; with
/// `primes`, the prime decomposition's (prime_picture.h).
class DotView : public FunctionView {
 public:
  DotView(BufferedWriter& out, bool primes) : out_(out), primes_(primes) {}
  ResultParts reads() const override { return {.structure = !primes_, .primes = primes_}; }
  void function(const FunctionAnalysis& result, const Judgement& judgement) override;

 private:
  BufferedWriter& out_;
  bool primes_;
};
