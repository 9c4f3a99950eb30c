// --emit-native: each function's graph in the native format.
#pragma once

#include "io/byte_stream.h"
#include "output/function_view.h"

/// Each graph as isomorfismo reads it, the graphs apart by an empty line.
class NativeView : public FunctionView {
 public:
  explicit NativeView(BufferedWriter& out) : out_(out) {}
  ResultParts reads() const override { return {.structure = true, .primes = false}; }
  void function(const FunctionAnalysis& result, const Judgement& judgement) override;

 private:
  BufferedWriter& out_;
  bool first_ = true;
};
