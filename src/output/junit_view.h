// A JUnit XML report: a test case per function, failed by the gates.
#pragma once

#include <cstddef>
#include <string>

#include "io/byte_stream.h"
#include "output/function_view.h"

/// <testsuites> with one <testsuite name="isomorfismo-cfg">, whose counts
/// come first and so are written after the last function: one <testcase>
/// a function (classname its input, name the function, file and line where
/// it is), with a <failure> when it fails a gate, listing the findings that
/// do, and its other findings as <system-out>.
class JunitView : public FunctionView {
 public:
  explicit JunitView(BufferedWriter& out) : out_(out) {}
  void function(const FunctionAnalysis& result, const Judgement& judgement) override;
  void finish() override;

 private:
  BufferedWriter& out_;
  std::string cases_;
  size_t tests_ = 0;
  size_t failures_ = 0;
};
