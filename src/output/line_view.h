// The decomposition of each function as one line, "NAME<TAB>C(G): EXPRESSION".
#pragma once

#include "io/byte_stream.h"
#include "output/function_result.h"

/// The label and a tab, then the line isomorfismo prints; with no label,
/// that line alone. The expression is streamed, however long.
class LineView : public FunctionView {
 public:
  explicit LineView(BufferedWriter& out) : out_(out) {}
  void function(const FunctionResult& result) override;

 private:
  BufferedWriter& out_;
};
