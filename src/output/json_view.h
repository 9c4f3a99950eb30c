// The decomposition of each function as one JSON object a line (JSON Lines).
#pragma once

#include "io/byte_stream.h"
#include "output/function_result.h"

/// {"file", "function", "vertices", "arcs", "expression", "reduced",
/// "remaining_arcs"} and "native" when asked for. "function" is null for
/// native input; the expression is streamed into the object, never held.
class JsonView : public FunctionView {
 public:
  explicit JsonView(BufferedWriter& out) : out_(out) {}
  void function(const FunctionResult& result) override;

 private:
  BufferedWriter& out_;
};
