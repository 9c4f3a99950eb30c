// The decomposition of each function as one line, "NAME<TAB>C(G): EXPRESSION".
#pragma once

#include "io/byte_stream.h"
#include "output/function_view.h"

/// The function's name ("FILE:NAME" when several inputs were given) and a
/// tab, then the line isomorfismo prints. A native graph has no name: its
/// line is isomorfismo's alone, or, when several inputs were given, begins
/// with its file. The expression is streamed, however long.
class LineView : public FunctionView {
 public:
  LineView(BufferedWriter& out, const ViewSettings& settings) : out_(out), settings_(settings) {}
  ResultParts reads() const override { return {}; }
  void function(const FunctionAnalysis& result, const Judgement& judgement) override;

 private:
  BufferedWriter& out_;
  ViewSettings settings_;
};
