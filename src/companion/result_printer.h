// What becomes of each function once read: chosen or not, analysed, judged
// by the gates, and written by the views and reports the options ask for.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "analysis/function_analysis.h"
#include "companion/baseline.h"
#include "companion/companion.h"
#include "companion/function_filter.h"
#include "companion/options.h"
#include "io/byte_stream.h"
#include "io/function_graph.h"
#include "io/input_error.h"
#include "output/function_view.h"
#include "output/html_report.h"

class ResultPrinter {
 public:
  ResultPrinter(const CfgOptions& options, OutputSink& out, const Diagnostics& diagnostics);
  ResultPrinter(const ResultPrinter&) = delete;
  ResultPrinter& operator=(const ResultPrinter&) = delete;

  /// Reads the baseline, when one is given; false when it cannot be read.
  bool start();

  /// A function that input `file` holds, when -F chooses it; `units` are the
  /// compilation units that compiled it, in project mode.
  void function(const std::string& file, FunctionGraph&& function,
                const std::vector<std::string>& units = {});
  /// A graph of the native format, always chosen.
  void native_graph(const std::string& file, GraphData graph);
  /// A function that cannot be read, said when -F chooses it.
  void function_failed(const std::string& file, std::string_view name, const InputError& why);
  /// An error of its own line; the run goes on and fails at the end.
  void error(const std::string& line);
  /// A unit of a project that does not compile: said, and the run ends in
  /// its own status.
  void unit_failed(const std::string& line);
  /// Whether -F chooses `name` of `file`.
  bool chooses(const std::string& file, std::string_view name) {
    return filter_.chooses(file, name);
  }

  /// Ends every view and report. Returns the exit status.
  int finish();

  const RunMemory& memory() const { return memory_; }

 private:
  template <typename Make>
  void analyse(Make make, const std::string& file, const std::string& what);
  Judgement judge(const FunctionAnalysis& result);
  void draw(const FunctionAnalysis& result, const std::string& file, const std::string& what);

  const CfgOptions& options_;
  BufferedWriter out_;
  const Diagnostics& diagnostics_;
  RunMemory memory_;
  ViewSettings settings_;
  std::unique_ptr<FunctionView> view_;
  std::unique_ptr<HtmlReport> html_;
  ResultParts parts_;
  PrimeOptions prime_options_;
  FunctionFilter filter_;
  Baseline baseline_;
  Baseline baseline_out_;
  bool ok_ = true;
  bool gate_failed_ = false;
  bool unit_failed_ = false;
  size_t drawings_ = 0;
};

/// "FILE:LINE:COLUMN: detail", with as much of the place as is known.
std::string located(const std::string& file, const InputError& error);
