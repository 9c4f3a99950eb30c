// One row per function: the shape a user scans to find the unstructured ones.
#pragma once

#include <string>
#include <vector>

#include "io/byte_stream.h"
#include "output/function_view.h"

/// function, blocks, arcs, v(G), reduced, left (the arcs the pass left),
/// dropped (the blocks a contraction removed without their text: a function
/// can be reduced and still have lost a loop), depth. Aligned columns after
/// the last function, or, as tab-separated values, a header line and a row
/// as each function ends, for sort and awk.
class SummaryView : public FunctionView {
 public:
  SummaryView(BufferedWriter& out, bool tab_separated) : out_(out), tsv_(tab_separated) {}
  void function(const FunctionAnalysis& result) override;
  void finish() override;

 private:
  BufferedWriter& out_;
  bool tsv_;
  bool header_written_ = false;
  std::vector<std::vector<std::string>> rows_;
};
