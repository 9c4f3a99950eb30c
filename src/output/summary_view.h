// One row per function: the shape a user scans to find the unstructured ones.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "io/byte_stream.h"
#include "output/function_view.h"

/// function, blocks, arcs, v(G), reduced, left (the arcs the pass left),
/// dropped (the blocks a contraction removed without their text: a function
/// can be reduced and still have lost a loop), depth. Aligned columns after
/// the last function, the name column at most 60 wide (a longer name is
/// cut), or, as tab-separated values, a header line and a row as each
/// function ends, names whole, for sort and awk.
class SummaryView : public FunctionView {
 public:
  SummaryView(BufferedWriter& out, const ViewSettings& settings, bool tab_separated)
      : out_(out), settings_(settings), tsv_(tab_separated) {}
  void function(const FunctionAnalysis& result, const Judgement& judgement) override;
  void finish() override;

 private:
  BufferedWriter& out_;
  ViewSettings settings_;
  bool tsv_;
  bool header_written_ = false;
  // A function's row, kept for the aligned table: its numbers as numbers.
  struct Row {
    std::string name;
    uint32_t blocks;
    size_t arcs;
    int64_t cyclomatic;
    bool reduced;
    size_t left;
    size_t dropped;
    size_t depth;
    std::string source;  ///< where the function is, "FILE:LINE", or "-"
    std::array<std::string, 7> numbers() const;
  };
  std::vector<Row> rows_;
};
