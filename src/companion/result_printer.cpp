/*
 * Takes each function from its graph to the output. Unless it came as a native graph, the filter
 * must choose it first; then one FunctionAnalysis is made, judge() holds it against the gates and
 * the baseline, and the view, the HTML page and the picture read that same result before it is
 * freed. The constructor settles which parts of the analysis are computed, from what the options
 * will read. start() comes before the functions, because judge() consults the baseline it loads,
 * and finish() comes last. Errors in between set flags that finish() turns into the exit status.
 */
#include "companion/result_printer.h"

#include <filesystem>
#include <new>
#include <system_error>
#include <utility>

#include "analysis/findings.h"
#include "graphviz/svg_render.h"
#include "os/atomic_file.h"
#include "output/csv_view.h"
#include "output/json_view.h"
#include "output/junit_view.h"
#include "output/line_view.h"
#include "output/native_view.h"
#include "output/picture.h"
#include "output/prime_picture.h"
#include "output/sarif_view.h"
#include "output/summary_view.h"
#include "output/tree_view.h"

namespace {

std::unique_ptr<FunctionView> view_of(const CfgOptions& options, const ViewSettings& settings,
                                      BufferedWriter& out) {
  switch (options.view) {
    case CfgView::kLines:
      // --emit-native alone writes the graphs in place of the lines.
      if (options.emit_native) return std::make_unique<NativeView>(out);
      return std::make_unique<LineView>(out, settings, options.primes);
    case CfgView::kJson:
      return std::make_unique<JsonView>(out, settings);
    case CfgView::kTree:
      return std::make_unique<TreeView>(out, settings);
    case CfgView::kDot:
      return std::make_unique<DotView>(out, options.primes);
    // Both summaries share one view; the first field of the layout alone tells them apart.
    case CfgView::kSummary:
    case CfgView::kSummaryTsv:
      return std::make_unique<SummaryView>(
          out, settings,
          SummaryLayout{options.view == CfgView::kSummaryTsv, options.sort, options.top});
    case CfgView::kCsv:
      return std::make_unique<CsvView>(out);
    case CfgView::kJunit:
      return std::make_unique<JunitView>(out);
    case CfgView::kSarif:
      return std::make_unique<SarifView>(out);
  }
  // A CfgView added without its case above ends here, and the constructor calls reads() on the
  // result at once, so each new value needs a case.
  return nullptr;
}

}  // namespace

std::string located(const std::string& file, const InputError& error) {
  std::string place = file;
  if (const auto& where = error.where()) {
    place += ":" + std::to_string(where->line);
    if (where->column != 0) place += ":" + std::to_string(where->column);
  }
  return place + ": " + error.detail();
}

ResultPrinter::ResultPrinter(const CfgOptions& options, OutputSink& out,
                             const Diagnostics& diagnostics)
    : options_(options),
      out_(out),
      diagnostics_(diagnostics),
      memory_(RunMemory::probe()),
      filter_(options.functions, options.files) {
  // A directory stands for the dumps under it, a project for its units.
  std::error_code no_directory;
  // The overload with an error code does not throw: a path that cannot be examined counts as a
  // single file here.
  settings_.several_files =
      options.files.size() > 1 || !options.project.empty() ||
      (options.files.size() == 1 && std::filesystem::is_directory(options.files[0], no_directory));
  settings_.native_in_json = options.emit_native;
  settings_.expression_limit = options.expression_limit;
  view_ = view_of(options, settings_, out_);
  // What the view reads is the base; the outputs below only add to it, so a part is computed when
  // at least one of them needs it.
  parts_ = view_->reads();
  if (!options.html.empty()) html_ = std::make_unique<HtmlReport>(options.html, settings_);
  // The gates, the baselines and the page read both decompositions; the
  // picture one of them.
  if (options.gates.any() || !options.baseline.empty() || !options.write_baseline.empty() ||
      html_) {
    parts_ |= {.structure = true, .primes = true};
  }
  if (!options.svg.empty()) parts_ |= {.structure = !options.primes, .primes = options.primes};
  prime_options_.fold_conditions = options.fold_conditions;
}

// Having no baseline to read is a success. A failed read also goes through error(), so finish()
// would report failure even if the caller went on.
bool ResultPrinter::start() {
  if (options_.baseline.empty()) return true;
  if (const std::string why = baseline_.read(options_.baseline); !why.empty()) {
    error(why);
    return false;
  }
  return true;
}

void ResultPrinter::error(const std::string& line) {
  ok_ = false;
  diagnostics_.error(line);
}

// Kept apart from ok_, so that finish() can tell a unit that did not compile from an error of the
// run itself.
void ResultPrinter::unit_failed(const std::string& line) {
  unit_failed_ = true;
  diagnostics_.error(line);
}

void ResultPrinter::function(const std::string& file, FunctionGraph&& f,
                             const std::vector<std::string>& units) {
  // Copied first, because the lambda below moves `f` away and the name is still needed for
  // messages afterwards.
  const std::string name(f.name);
  if (!filter_.chooses(file, name)) return;
  analyse(
      [&] {
        auto result =
            std::make_unique<FunctionAnalysis>(file, std::move(f), memory_, parts_, prime_options_);
        result->set_units(units);
        return result;
      },
      file, "function " + name);
}

void ResultPrinter::native_graph(const std::string& file, GraphData graph) {
  analyse(
      [&] {
        return std::make_unique<FunctionAnalysis>(file, std::move(graph), memory_, parts_,
                                                  prime_options_);
      },
      file, "graph");
}

void ResultPrinter::function_failed(const std::string& file, std::string_view name,
                                    const InputError& why) {
  // A function that was not chosen must not fail the run, so its error is dropped before it
  // reaches ok_.
  if (!filter_.chooses(file, name)) return;
  error(located(file, why));
}

// Every view reads the same result; --svg draws the first function.
template <typename Make>
void ResultPrinter::analyse(Make make, const std::string& file, const std::string& what) {
  // Building the analysis is inside the try as well as the output, so running out of memory is
  // reported for this function and the caller can go on to the next.
  try {
    const std::unique_ptr<FunctionAnalysis> result = make();
    const Judgement judgement = judge(*result);
    view_->function(*result, judgement);
    if (html_) html_->function(*result, judgement);
    if (!options_.svg.empty()) draw(*result, file, what);
  } catch (const std::bad_alloc&) {
    error(file + (what == "graph" ? "" : ": " + what) + ": out of memory");
  }
}

// The findings, by the gates and the baseline; a failing one is said.
Judgement ResultPrinter::judge(const FunctionAnalysis& result) {
  Judgement judgement;
  // Findings are taken only when both decompositions were computed, which the constructor ensures
  // for gates, baselines and the page. Otherwise the judgement stays empty and fails nothing.
  if (!parts_.structure || !parts_.primes) return judgement;
  judgement.findings = findings_of(result, options_.gates);
  // Done before the return below, so the new baseline is given passing and excused functions too.
  if (!options_.write_baseline.empty()) baseline_out_.add(result);
  judgement.excused = !options_.baseline.empty() && baseline_.excuses(result);
  if (!judgement.fails()) return judgement;
  gate_failed_ = true;
  const std::string where = result.location().known() ? std::string(result.location().file) + ":" +
                                                            std::to_string(result.location().first)
                                                      : result.file();
  for (const Finding& finding : judgement.findings) {
    if (finding.fails) {
      diagnostics_.finding(where + ": " + std::string(result.title()) + ": " + finding.message);
    }
  }
  return judgement;
}

void ResultPrinter::draw(const FunctionAnalysis& result, const std::string& file,
                         const std::string& what) {
  if (drawings_++ != 0) return;  // counted, and said once at the end
  // A first function over the limit still uses up the one drawing: the counter has moved on, and
  // no later function is drawn in its place.
  if (result.vertices() > kMostBlocksToDraw) {
    error(file + ": " + what + ": " + std::to_string(result.vertices()) +
          " blocks, too many to lay out (at most " + std::to_string(kMostBlocksToDraw) +
          "); --dot writes the picture for another layout tool");
    return;
  }
  const std::string picture = options_.primes ? prime_picture_of(result) : picture_of(result);
  if (const std::string why = render_svg(picture, options_.svg); !why.empty()) {
    error(options_.svg + ": " + file + ": " + what + ": " + why);
  }
}

// Whatever can still call error() runs before the status is chosen at the end, since a late
// failure must count too.
int ResultPrinter::finish() {
  for (const std::string& pattern : filter_.unmatched()) {
    error("no function " + pattern + " in the input");
  }
  // The counter includes the drawn function: 3 calls of draw() report "2 functions after the
  // first", 2 calls report "1 function".
  if (drawings_ > 1) {
    error(options_.svg + ": " + std::to_string(drawings_ - 1) +
          (drawings_ == 2 ? " function" : " functions") +
          " after the first not drawn: --svg draws one function; choose it with --function");
  }
  view_->finish();
  out_.flush();
  if (html_) {
    html_->finish();
    if (!html_->failure().empty()) error(options_.html + ": " + html_->failure());
  }
  if (!options_.write_baseline.empty()) {
    const std::string why =
        AtomicFile(options_.write_baseline).write_and_commit(baseline_out_.text());
    if (!why.empty()) error(options_.write_baseline + ": " + why);
  }
  // The order ranks the outcomes: an error hides a failed unit, and a failed unit hides a failed
  // gate.
  if (!ok_) return kExitFailure;
  if (unit_failed_) return kExitUnitFailed;
  return gate_failed_ ? kExitGateFailed : kExitOk;
}
