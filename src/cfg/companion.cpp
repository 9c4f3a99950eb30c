/*
 * Takes the chosen inputs one after another, parses each into function graphs and passes every
 * chosen graph to a single view and, when asked, to an SVG drawing. DOT input comes back through
 * the sink methods of the class, native input through a direct read, and both meet in decompose,
 * which runs the analysis and fills the result that the views read. A failure is reported through
 * fail, which also clears the flag that run returns, and the remaining work goes on. The names
 * found and the drawings asked for add up across inputs, so they are judged only after the last
 * one.
 */
#include "cfg/companion.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <utility>

#include "analysis/graph_analysis.h"
#include "analysis/structure_tree.h"
#include "graphviz/dot_reader.h"
#include "io/byte_stream.h"
#include "io/native_reader.h"
#include "io/native_writer.h"
#include "io/number_scanner.h"
#include "output/function_facts.h"
#include "output/json_view.h"
#include "output/line_view.h"
#include "output/picture.h"
#include "output/summary_view.h"
#include "output/svg.h"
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

// The whole input: DOT is parsed from memory, and both formats are told
// apart by their first bytes.
std::optional<std::string> read_all(const std::string& file, std::string& failure) {
  const bool standard_input = file == "-";
  const int fd = standard_input ? STDIN_FILENO : open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    failure = file + ": cannot open: " + std::strerror(errno);
    return std::nullopt;
  }
  // Starts as a present, empty string, so that an empty input yields empty text, while nullopt is
  // kept for failure.
  std::optional<std::string> text(std::in_place);
  FdSource source(fd, "cannot read");
  try {
    text->reserve(source.bytes_left_hint());
    char chunk[1 << 16];
    for (size_t got; (got = source.read(chunk, sizeof chunk)) != 0;) text->append(chunk, got);
  } catch (const StreamError& e) {
    failure = file + ": " + e.what();
    // Drops what was read before the failure, so the caller cannot take part of an input for the
    // whole.
    text.reset();
  }
  // Only a descriptor opened here is closed; standard input belongs to the process.
  if (!standard_input) close(fd);
  return text;
}

// Keeps references to the options and the report callback, so both must outlive it. The view
// writes through out_, which is declared before view_ and therefore destroyed after it.
class Companion : public FunctionSink {
 public:
  Companion(const CfgOptions& options, OutputSink& sink,
            const std::function<void(const std::string&)>& report)
      : options_(options), out_(sink), report_(report), memory_(RunMemory::probe()) {
    switch (options.view) {
      case CfgView::kLines:
        view_ = std::make_unique<LineView>(out_);
        break;
      case CfgView::kJson:
        view_ = std::make_unique<JsonView>(out_);
        break;
      case CfgView::kTree:
        view_ = std::make_unique<TreeView>(out_);
        break;
      case CfgView::kPicture:
        view_ = std::make_unique<PictureView>(out_);
        break;
      case CfgView::kSummary:
      case CfgView::kSummaryTsv:
        view_ = std::make_unique<SummaryView>(out_, options.view == CfgView::kSummaryTsv);
        break;
    }
  }

  bool run() {
    std::vector<std::string> files = options_.files;
    if (files.empty()) files.emplace_back("-");
    several_ = files.size() > 1;
    for (const std::string& file : files) read_input(file);
    for (const std::string& name : options_.functions) {
      // A name missing from one input may turn up in a later one, so this can only be decided once
      // all are read.
      if (found_.count(name) == 0) fail("no function " + name + " in the input");
    }
    if (drawings_ > 1) {
      // drawings_ counts the drawn function too: a count of 3 reports "2 functions", a count of 2
      // reports "1 function".
      fail(options_.svg + ": " + std::to_string(drawings_ - 1) +
           (drawings_ == 2 ? " function" : " functions") +
           " after the first not drawn: --svg draws one function; choose it with --function");
    }
    view_->finish();
    // Comes after finish, so that whatever the view writes at its end also leaves the buffer.
    out_.flush();
    return ok_;
  }

  void function(FunctionGraph&& f) override {
    const std::string name(f.name);
    if (!options_.functions.empty() && options_.functions.count(name) == 0) return;
    // Recorded before the analysis, so a function that runs out of memory is not reported as
    // absent as well.
    found_.insert(name);
    decompose(std::move(f.graph), &name, &f.blocks, name);
  }

  // Applies the same choice as function, so an error in a function that was not asked for stays
  // silent. The name counts as found, which keeps run from reporting it a second time.
  void function_failed(std::string_view function, const InputError& why) override {
    const std::string name(function);
    if (!options_.functions.empty() && options_.functions.count(name) == 0) return;
    found_.insert(name);
    fail(located(file_, why));
  }

 private:
  void fail(const std::string& line) {
    ok_ = false;
    report_(line);
  }

  void read_input(const std::string& file) {
    file_ = file;
    std::string failure;
    const std::optional<std::string> text = read_all(file, failure);
    if (!text) {
      fail(failure);
      return;
    }
    try {
      // A format given in the options wins over the detected one; detect_format runs in either
      // case, because value_or evaluates its argument first.
      const InputFormat format = options_.format.value_or(detect_format(*text));
      if (format == InputFormat::kDot) {
        read_dot(*text, options_.dot, *this);
      } else {
        read_native(*text);
      }
    } catch (const InputError& e) {
      // Ends this input only. Functions handed over before the error have already been through
      // decompose, and run goes on with the next file.
      fail(located(file, e));
    }
  }

  // The native format names no function: the graph is always shown. Input
  // cut short is an error here; isomorfismo only warns, for its callers.
  void read_native(const std::string& text) {
    MemorySource source(text);
    NumberScanner scanner(source);
    NativeGraph read = read_native_graph(scanner, memory_.arc_room(text.size()));
    // Thrown before decompose, so nothing of a graph cut short is shown; read_input catches it and
    // adds the file name.
    if (const std::optional<InputError> cut = early_end(read)) throw *cut;
    decompose(std::move(read.graph), nullptr, nullptr, several_ ? file_ : "");
  }

  // Takes the graph by value because the analysis consumes it. A null name and null blocks mark a
  // graph from the native format.
  void decompose(GraphData graph, const std::string* name,
                 const std::vector<std::string_view>* blocks, const std::string& label) {
    std::optional<std::string> native;
    // --emit-native alone writes the graph in place of the lines.
    const bool native_only = options_.emit_native && options_.view == CfgView::kLines;
    if (options_.emit_native) {
      // Has to be made here, while the graph is still whole; further down it is moved into the
      // analysis.
      native = native_text(graph);
      if (native_only) {
        // Puts a blank line between graphs: the first sees 0 and writes none, each later one
        // writes it ahead of its own text.
        if (emitted_++ != 0) out_.write("\n");
        out_.write(*native);
        // Without a drawing the native text is all that was asked for, so the analysis is skipped.
        if (options_.svg.empty()) return;
      }
    }
    // Both counts are taken now because the result needs them after the graph has been moved away.
    const uint32_t vertices = graph.vertex_count;
    const size_t arcs = graph.arcs.size();
    // The views of the structure follow the pass as it goes; the picture
    // draws the arcs as read, so it keeps a copy of them.
    const bool drawn = options_.view == CfgView::kPicture || !options_.svg.empty();
    const bool structured = options_.view != CfgView::kLines || drawn;
    std::optional<GraphData> input;
    if (drawn) input = graph;
    try {
      std::optional<StructureTree> tree;
      if (structured) tree.emplace(vertices);
      // Fills the tree, when there is one, during the pass, so the root and the facts below can
      // only be asked for after this line.
      const GraphAnalysis analysis(std::move(graph), memory_, GraphEnd::kRelease,
                                   tree ? &*tree : nullptr);
      // Points at locals of this call (tree, facts, input, native), so a view must not keep those
      // pointers once its function method returns.
      FunctionResult result{file_, name, blocks, label, vertices, arcs, analysis, native};
      std::optional<FunctionFacts> facts;
      if (tree) {
        result.tree = &*tree;
        result.root = tree->node_of(1);
        facts = facts_of(analysis, *tree, result.root, vertices, arcs);
        result.facts = &*facts;
        result.input = input ? &*input : nullptr;
      }
      if (!native_only) view_->function(result);
      if (!options_.svg.empty()) draw(result);
    } catch (const std::bad_alloc&) {
      // Memory running out in the tree, the analysis, the view or the drawing costs this function
      // alone; the next one is still tried.
      fail(file_ + (name != nullptr ? ": function " + *name : "") + ": out of memory");
    }
  }

  // --svg draws one function: the first, when there are several.
  void draw(const FunctionResult& result) {
    const std::string what =
        file_ + ": " + (result.function ? "function " + *result.function : "graph");
    // The count rises even for functions that are not drawn. If the first is too large to lay out,
    // it still uses up the only drawing, and the second does not take its place.
    if (drawings_++ != 0) return;  // counted, and said once at the end
    if (result.vertices > kMostBlocksToDraw) {
      fail(what + ": " + std::to_string(result.vertices) +
           " blocks, too many to lay out (at most " + std::to_string(kMostBlocksToDraw) +
           "); --dot writes the picture for another layout tool");
      return;
    }
    // An empty string from render_svg means success; other text is the reason for the failure.
    if (const std::string why = render_svg(picture_of(result), options_.svg); !why.empty()) {
      fail(options_.svg + ": " + why);
    }
  }

  const CfgOptions& options_;
  BufferedWriter out_;
  const std::function<void(const std::string&)>& report_;
  RunMemory memory_;
  std::unique_ptr<FunctionView> view_;
  std::string file_;
  bool several_ = false;
  bool ok_ = true;
  size_t emitted_ = 0;
  size_t drawings_ = 0;
  // Names that passed the choice, whether or not their graph could be read or analysed.
  std::set<std::string> found_;
};

}  // namespace

bool run_companion(const CfgOptions& options, OutputSink& out,
                   const std::function<void(const std::string&)>& report) {
  Companion companion(options, out, report);
  return companion.run();
}
