#include "companion/companion.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "analysis/findings.h"
#include "analysis/function_analysis.h"
#include "companion/baseline.h"
#include "companion/function_filter.h"
#include "graphviz/dot_reader.h"
#include "graphviz/svg_render.h"
#include "io/byte_stream.h"
#include "io/native_reader.h"
#include "io/number_scanner.h"
#include "io/whole_file.h"
#include "llvm/ir_reader.h"
#include "os/atomic_file.h"
#include "output/csv_view.h"
#include "output/html_report.h"
#include "output/json_view.h"
#include "output/junit_view.h"
#include "output/line_view.h"
#include "output/native_view.h"
#include "output/picture.h"
#include "output/sarif_view.h"
#include "output/summary_view.h"
#include "output/tree_view.h"

namespace {

// "FILE:LINE:COLUMN: detail", with as much of the place as is known.
std::string located(const std::string& file, const InputError& error) {
  std::string place = file;
  if (const auto& where = error.where()) {
    place += ":" + std::to_string(where->line);
    if (where->column != 0) place += ":" + std::to_string(where->column);
  }
  return place + ": " + error.detail();
}

std::unique_ptr<FunctionView> view_of(const CfgOptions& options, const ViewSettings& settings,
                                      BufferedWriter& out) {
  switch (options.view) {
    case CfgView::kLines:
      // --emit-native alone writes the graphs in place of the lines.
      if (options.emit_native) return std::make_unique<NativeView>(out);
      return std::make_unique<LineView>(out, settings);
    case CfgView::kJson:
      return std::make_unique<JsonView>(out, settings);
    case CfgView::kTree:
      return std::make_unique<TreeView>(out, settings);
    case CfgView::kDot:
      return std::make_unique<DotView>(out);
    case CfgView::kSummary:
    case CfgView::kSummaryTsv:
      return std::make_unique<SummaryView>(out, settings, options.view == CfgView::kSummaryTsv);
    case CfgView::kCsv:
      return std::make_unique<CsvView>(out);
    case CfgView::kJunit:
      return std::make_unique<JunitView>(out);
    case CfgView::kSarif:
      return std::make_unique<SarifView>(out);
  }
  return nullptr;
}

class Companion : public FunctionSink {
 public:
  Companion(const CfgOptions& options, OutputSink& sink, const Diagnostics& diagnostics)
      : options_(options),
        out_(sink),
        diagnostics_(diagnostics),
        memory_(RunMemory::probe()),
        filter_(options.functions, options.files) {
    settings_.several_files = options.files.size() > 1;
    settings_.native_in_json = options.emit_native;
    settings_.expression_limit = options.expression_limit;
    view_ = view_of(options, settings_, out_);
    parts_ = view_->reads();
    // The picture, the gates and the baselines read the structure too.
    if (!options.html.empty()) html_ = std::make_unique<HtmlReport>(options.html, settings_);
    if (!options.svg.empty() || options.gates.any() || !options.baseline.empty() ||
        !options.write_baseline.empty() || html_) {
      parts_ |= {.structure = true};
    }
  }

  int run() {
    if (!options_.baseline.empty()) {
      if (const std::string why = baseline_.read(options_.baseline); !why.empty()) {
        fail(why);
        return kExitFailure;
      }
    }
    std::vector<std::string> files = options_.files;
    if (files.empty()) files.emplace_back("-");
    for (const std::string& file : files) read_input(file);
    for (const std::string& pattern : filter_.unmatched()) {
      fail("no function " + pattern + " in the input");
    }
    if (drawings_ > 1) {
      fail(options_.svg + ": " + std::to_string(drawings_ - 1) +
           (drawings_ == 2 ? " function" : " functions") +
           " after the first not drawn: --svg draws one function; choose it with --function");
    }
    view_->finish();
    out_.flush();
    if (html_) {
      html_->finish();
      if (!html_->failure().empty()) fail(options_.html + ": " + html_->failure());
    }
    if (!options_.write_baseline.empty()) write_baseline();
    if (!ok_) return kExitFailure;
    return gate_failed_ ? kExitGateFailed : kExitOk;
  }

  void function(FunctionGraph&& f) override {
    const std::string name(f.name);
    if (!chosen(name)) return;
    analyse(
        [&] { return std::make_unique<FunctionAnalysis>(file_, std::move(f), memory_, parts_); },
        "function " + name);
  }

  void function_failed(std::string_view function, const InputError& why) override {
    if (!chosen(std::string(function))) return;
    fail(located(file_, why));
  }

 private:
  bool chosen(const std::string& name) { return filter_.chooses(file_, name); }

  void fail(const std::string& line) {
    ok_ = false;
    diagnostics_.error(line);
  }

  void read_input(const std::string& file) {
    file_ = file;
    std::string failure;
    const std::optional<std::string> text = read_whole_file(file, failure);
    if (!text) {
      fail(failure);
      return;
    }
    try {
      const InputFormat format = options_.format.value_or(detect_format(*text));
      switch (format) {
        case InputFormat::kDot:
          read_dot(*text, options_.dot, *this);
          break;
        case InputFormat::kLlvmIr:
          read_llvm_ir(*text, *this);
          break;
        case InputFormat::kNative:
          read_native(*text);
          break;
      }
    } catch (const InputError& e) {
      fail(located(file, e));
    }
  }

  // The native format names no function: the graph is always shown. Input
  // cut short is an error here; isomorfismo only warns, for its callers.
  void read_native(const std::string& text) {
    MemorySource source(text);
    NumberScanner scanner(source);
    NativeGraph read = read_native_graph(scanner, memory_.arc_room(text.size()));
    if (const std::optional<InputError> cut = early_end(read)) throw *cut;
    analyse(
        [&] {
          return std::make_unique<FunctionAnalysis>(file_, std::move(read.graph), memory_, parts_);
        },
        "graph");
  }

  // Every view reads the same result; --svg draws the first function.
  template <typename Make>
  void analyse(Make make, const std::string& what) {
    try {
      const std::unique_ptr<FunctionAnalysis> result = make();
      const Judgement judgement = judge(*result);
      view_->function(*result, judgement);
      if (html_) html_->function(*result, judgement);
      if (!options_.svg.empty()) draw(*result, what);
    } catch (const std::bad_alloc&) {
      fail(file_ + (what == "graph" ? "" : ": " + what) + ": out of memory");
    }
  }

  // The findings, by the gates and the baseline; a failing one is said.
  Judgement judge(const FunctionAnalysis& result) {
    Judgement judgement;
    if (!parts_.structure) return judgement;
    judgement.findings = findings_of(result, options_.gates);
    if (!options_.write_baseline.empty()) baseline_out_.add(result);
    judgement.excused = !options_.baseline.empty() && baseline_.excuses(result);
    if (!judgement.fails()) return judgement;
    gate_failed_ = true;
    const std::string where =
        result.location().known()
            ? std::string(result.location().file) + ":" + std::to_string(result.location().first)
            : result.file();
    for (const Finding& finding : judgement.findings) {
      if (finding.fails) {
        diagnostics_.finding(where + ": " + std::string(result.title()) + ": " + finding.message);
      }
    }
    return judgement;
  }

  void write_baseline() {
    AtomicFile file(options_.write_baseline);
    const std::string text = baseline_out_.text();
    std::string why = file.failure();
    for (size_t done = 0; why.empty() && done < text.size();) {
      const ssize_t wrote = ::write(file.fd(), text.data() + done, text.size() - done);
      if (wrote < 0) {
        if (errno == EINTR) continue;
        why = std::string("cannot write: ") + std::strerror(errno);
        break;
      }
      done += static_cast<size_t>(wrote);
    }
    if (why.empty()) why = file.commit();
    if (!why.empty()) fail(options_.write_baseline + ": " + why);
  }

  void draw(const FunctionAnalysis& result, const std::string& what) {
    if (drawings_++ != 0) return;  // counted, and said once at the end
    if (result.vertices() > kMostBlocksToDraw) {
      fail(file_ + ": " + what + ": " + std::to_string(result.vertices()) +
           " blocks, too many to lay out (at most " + std::to_string(kMostBlocksToDraw) +
           "); --dot writes the picture for another layout tool");
      return;
    }
    if (const std::string why = render_svg(picture_of(result), options_.svg); !why.empty()) {
      fail(options_.svg + ": " + file_ + ": " + what + ": " + why);
    }
  }

  const CfgOptions& options_;
  BufferedWriter out_;
  const Diagnostics& diagnostics_;
  RunMemory memory_;
  ViewSettings settings_;
  std::unique_ptr<FunctionView> view_;
  std::unique_ptr<HtmlReport> html_;
  ResultParts parts_;
  std::string file_;
  bool ok_ = true;
  bool gate_failed_ = false;
  Baseline baseline_;
  Baseline baseline_out_;
  size_t drawings_ = 0;
  FunctionFilter filter_;
};

}  // namespace

int run_companion(const CfgOptions& options, OutputSink& out, const Diagnostics& diagnostics) {
  Companion companion(options, out, diagnostics);
  return companion.run();
}
