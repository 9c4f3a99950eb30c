// The decomposition of each function as one line, "NAME<TAB>C(G): EXPRESSION",
// or its prime decomposition, "NAME<TAB>ANCHORED<TAB>ev N".
#pragma once

#include "io/byte_stream.h"
#include "output/function_view.h"

/// The function's name ("FILE:NAME" when several inputs were given) and a
/// tab, then the line isomorfismo prints. A native graph has no name: its
/// line is isomorfismo's alone, or, when several inputs were given, begins
/// with its file. The expression is streamed, however long. With `primes`,
/// the prime decomposition's anchored line and its essential complexity
/// take the expression's place: "loop_break<TAB>P2@ENTRY; Prime[5,6]@"bb
/// 6"; P2@"bb 7"<TAB>ev 3".
class LineView : public FunctionView {
 public:
  LineView(BufferedWriter& out, const ViewSettings& settings, bool primes)
      : out_(out), settings_(settings), primes_(primes) {}
  ResultParts reads() const override { return {.structure = false, .primes = primes_}; }
  void function(const FunctionAnalysis& result, const Judgement& judgement) override;

 private:
  BufferedWriter& out_;
  ViewSettings settings_;
  bool primes_;
};
