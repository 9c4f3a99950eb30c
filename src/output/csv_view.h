// One row per function as RFC 4180 CSV, for spreadsheets and dashboards.
#pragma once

#include "io/byte_stream.h"
#include "output/function_view.h"

/// A header row, then a row a function: file (the input), function,
/// source_file and source_line (where the function is, empty when the input
/// does not say), blocks, arcs, cyclomatic, essential (McCabe's ev, from the
/// prime decomposition), largest_unnamed_prime ("Prime[5,6]", or "-"),
/// reduced (by the single pass: yes or no), left_cyclomatic (v of what the
/// pass left), arcs_left, removed_without_text, depth, fails (yes when it
/// fails a gate),
/// findings (the keys of its findings' rules, apart by spaces). Records end
/// in CRLF; a field with a comma, a quote or a line break is quoted.
class CsvView : public FunctionView {
 public:
  explicit CsvView(BufferedWriter& out) : out_(out) {}
  void function(const FunctionAnalysis& result, const Judgement& judgement) override;

 private:
  BufferedWriter& out_;
  bool header_written_ = false;
};
