// The companion command's options.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/findings.h"
#include "companion/graph_compile.h"
#include "graphviz/dot_reader.h"
#include "io/input_format.h"
#include "output/summary_view.h"

enum class CfgView { kLines, kJson, kTree, kDot, kSummary, kSummaryTsv, kCsv, kJunit, kSarif };

struct CfgOptions {
  std::optional<InputFormat> format;  ///< none: detected from each input
  DotOptions dot;
  /// -F patterns, in order: only the functions they choose, when not empty.
  std::vector<std::string> functions;
  CfgView view = CfgView::kLines;
  /// The line view and the pictures show the prime decomposition.
  bool primes = false;
  /// Compound conditions are folded before the prime decomposition.
  bool fold_conditions = true;
  /// --sort and --top, for the summary.
  std::optional<SummaryKey> sort;
  std::optional<size_t> top;
  bool emit_native = false;
  /// The longest expression --json writes whole; none: no limit.
  std::optional<uint64_t> expression_limit = uint64_t{1} << 20;
  std::string svg;   ///< a file to draw the picture in, when not empty
  std::string html;  ///< a file to write the page of every function in, when not empty
  Gates gates;
  std::string baseline;        ///< a baseline to read, when not empty
  std::string write_baseline;  ///< a baseline to write, when not empty
  std::string project;         ///< a compilation database, or the directory that holds one
  unsigned jobs = 1;           ///< units compiled at once in a project
  GraphStage stage = GraphStage::kCfg;
  /// Whether a project's units are compiled with a compiler plugin where
  /// the compiler loads one, instead of for its dumps.
  bool plugins = true;
  std::vector<std::string> include;  ///< only sources that match one, when not empty
  std::vector<std::string> exclude;  ///< no source that matches one
  bool quiet = false;                ///< no progress line
  bool help = false;
  bool version = false;
  std::vector<std::string> files;  ///< "-" for standard input; none means it alone
};

/// The options of `argv`, parsed with getopt_long: "--" ends them, a single
/// "-" is standard input. Throws UsageError for an unknown option, a missing
/// argument, or a value that is none of those allowed.
CfgOptions parse_options(int argc, char** argv);

class UsageError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// The usage, for --help and after a usage error.
extern const char* const kCfgUsage;
