// libFuzzer target: one whole run on arbitrary bytes, then what must always hold.
//
// Each input is read, numbered, decomposed and written into a capped sink, in
// process. After the run the target checks, and traps on the first failure:
//   - the contracted graph: degrees equal list lengths, every successor entry
//     matched by a predecessor entry (a contraction may leave surplus
//     predecessor entries, so only that direction is asked for);
//   - the text: "C(G): ", an expression of "(", ")" and digits with balanced
//     parentheses, "\n". A few kilobytes of input can describe an expression
//     far longer than memory, so the sink stops the run at its cap, and then
//     only the kept prefix is checked;
//   - validity: an input that an independent reading of the input rules
//     rejects throws InputError and writes nothing; every other input runs to
//     its end without error;
//   - the work: the list entries that the run touched and the steps its text
//     comparisons took stay below a small multiple of n + m + 1, so the
//     fuzzer hunts for shapes that make a run quadratic;
//   - the tree of the structures that the pass reports, written back in the
//     expression grammar, is the expression, and every view of it (the
//     tree, JSON, the summary, the picture) is written without a fault;
//   - DOT input (what Graphviz's parser makes of arbitrary bytes) and LLVM
//     IR, text or bitcode (what LLVM's parser makes of them), is read into
//     functions or rejected with an InputError, and each function passes the
//     checks above, its lines one per block or none;
//   - the compiler plugins' graph records, alone or in an ELF object,
//     archive or program (read by libelf), likewise; and what is read,
//     written as a payload again, reads back the same;
//   - raising the vertex count by one, which appends an isolated vertex,
//     leaves the line as it was;
//   - on small graphs, the line is the one a plain model of the same rules
//     prints (every label a whole string, every removal a search);
//   - the prime decomposition of every native graph and every DOT function,
//     with compound conditions folded and not, passes the checks that need
//     no oracle (testkit/prime_checks.h: it recomposes to the analysed
//     graph, ev is its formula, every unnamed prime has a cause, its work
//     stays linear), and both its lines are written.
#include <llvm-c/Analysis.h>
#include <llvm-c/BitWriter.h>
#include <llvm-c/Core.h>
#include <llvm-c/IRReader.h>
#include <sanitizer/lsan_interface.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/findings.h"
#include "analysis/function_analysis.h"
#include "analysis/graph_analysis.h"
#include "analysis/structure_tree.h"
#include "elf/record_sections.h"
#include "graph/store_invariants.h"
#include "graphviz/dot_reader.h"
#include "io/byte_stream.h"
#include "io/graph_record.h"
#include "io/input_format.h"
#include "io/ir_format.h"
#include "io/native_reader.h"
#include "io/native_writer.h"
#include "io/number_scanner.h"
#include "llvm/ir_reader.h"
#include "memory/run_work.h"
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
#include "plain/run.h"
#include "primes/prime_decomposition.h"
#include "primes/prime_line.h"
#include "testkit/capped_sink.h"
#include "testkit/expression_check.h"
#include "testkit/prime_checks.h"
#include "testkit/reference_model.h"
#include "testkit/tree_expression.h"

namespace {

static_assert(kCountsRunWork, "the fuzz build counts the work of each run");

[[noreturn]] void fail(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "run_fuzzer: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
  __builtin_trap();
}

#define FUZZ_CHECK(cond, ...)       \
  do {                              \
    if (!(cond)) fail(__VA_ARGS__); \
  } while (0)

// What the sink keeps; a legitimately enormous expression is cut there.
constexpr size_t kSinkCap = 1 << 20;

// The input rules, restated without the tool's code: whether the tool must
// reject these bytes.
class Reading {
 public:
  explicit Reading(std::string_view bytes) : bytes_(bytes) {}

  bool must_reject() {
    uint32_t n = 0;
    while (pos_ < bytes_.size() && is_space(bytes_[pos_])) ++pos_;
    count_begin_ = pos_;
    if (!next(n)) return true;
    count_end_ = pos_;
    count_ = n;
    if (n == 0 || n > kMaxVertices) return true;
    for (;;) {
      uint32_t u = 0, v = 0;
      if (!next(u) || !next(v)) return false;  // the arc list ends, a lone number is dropped
      if (u == 0 || u > n || v == 0 || v > n) return true;
      arcs_.emplace_back(u, v);
    }
  }

  /// After must_reject() returned false: the arcs, in input order.
  const std::vector<std::pair<uint32_t, uint32_t>>& arcs() const { return arcs_; }

  /// After must_reject() returned false: the vertex count and where it is.
  uint32_t count() const { return count_; }
  /// The same input with the vertex count raised by `extra`.
  std::string with_count_raised(uint32_t extra) const {
    return std::string(bytes_.substr(0, count_begin_)) + std::to_string(count_ + extra) +
           std::string(bytes_.substr(count_end_));
  }

 private:
  static bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  }
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }

  // One number: white space, an optional sign, at least one digit, at most
  // 2^32 - 1; a minus sign wraps modulo 2^32.
  bool next(uint32_t& out) {
    while (pos_ < bytes_.size() && is_space(bytes_[pos_])) ++pos_;
    bool negative = false;
    if (pos_ < bytes_.size() && (bytes_[pos_] == '+' || bytes_[pos_] == '-')) {
      negative = bytes_[pos_] == '-';
      ++pos_;
    }
    if (pos_ >= bytes_.size() || !is_digit(bytes_[pos_])) return false;
    uint64_t value = 0;
    while (pos_ < bytes_.size() && is_digit(bytes_[pos_])) {
      value = value * 10 + static_cast<uint64_t>(bytes_[pos_] - '0');
      if (value > UINT32_MAX) return false;
      ++pos_;
    }
    out = negative ? static_cast<uint32_t>(0u - static_cast<uint32_t>(value))
                   : static_cast<uint32_t>(value);
    return true;
  }

  std::string_view bytes_;
  size_t pos_ = 0;
  size_t count_begin_ = 0, count_end_ = 0;
  uint32_t count_ = 0;
  std::vector<std::pair<uint32_t, uint32_t>> arcs_;
};

// Small enough that the model's whole-string labels stay small too.
constexpr uint32_t kModelVertices = 12;
constexpr size_t kModelArcs = 24;

void check_expression(std::string_view expression, bool complete) {
  const std::string problem = expression_problem(expression, complete);
  FUZZ_CHECK(problem.empty(), problem.c_str(), std::string(expression.substr(0, 200)));
}

void check_output(const CappedSink& sink, bool capped) {
  const std::string_view text = sink.text();
  const std::string_view prefix = "C(G): ";
  FUZZ_CHECK(sink.bytes_written() == text.size() || capped, "sink dropped bytes below its cap");
  if (capped) {
    FUZZ_CHECK(text.size() == kSinkCap, "full sink kept less than its cap");
    FUZZ_CHECK(text.substr(0, prefix.size()) == prefix, "line does not start with C(G): ");
    check_expression(text.substr(prefix.size()), /*complete=*/false);
    return;
  }
  FUZZ_CHECK(text.size() > prefix.size() + 1, "line too short", std::string(text));
  FUZZ_CHECK(text.substr(0, prefix.size()) == prefix,
             "line does not start with C(G): ", std::string(text.substr(0, 200)));
  FUZZ_CHECK(text.back() == '\n', "line does not end with a line feed");
  check_expression(text.substr(prefix.size(), text.size() - prefix.size() - 1), /*complete=*/true);
}

// One run with the checks of every run; tells whether the sink filled up.
struct Outcome {
  std::string text;
  bool capped = false;
};

// The work done since the run or pass began (list entries touched, text
// steps) stays within a small multiple of n + m + 1.
void check_linear_work(uint64_t vertices, uint64_t arcs, const char* what) {
  FUZZ_CHECK(RunWork::done() <= RunWork::bound(vertices, arcs), what,
             std::to_string(RunWork::done()) + " for " + std::to_string(vertices) +
                 " vertices and " + std::to_string(arcs) + " arcs");
}

Outcome checked_run(std::string_view bytes, bool must_reject, GraphEnd end, uint64_t arcs) {
  MemorySource input(bytes);
  CappedSink output(kSinkCap);  // a line too long to wait for ends the run
  Outcome outcome;
  int inspections = 0;
  const GraphInspector inspect = [&](const Vertex::VertexList& list) {
    ++inspections;
    const std::string problems = store_invariant_violations(list, /*exact=*/false);
    FUZZ_CHECK(problems.empty(), "store invariant broken after the run", problems);
    check_linear_work(list.size(), arcs, "a run did more work than linear work allows");
  };

  try {
    run(input, output, {.inspect = inspect, .end = end});
  } catch (const InputError& e) {
    FUZZ_CHECK(must_reject, "valid input rejected", e.what());
    FUZZ_CHECK(output.bytes_written() == 0, "rejected input wrote text",
               output.text().substr(0, 200));
    FUZZ_CHECK(inspections == 0, "rejected input reached the decomposition");
    return outcome;
  } catch (const StreamError& e) {
    fail("stream error on memory input", e.what());
  } catch (const SinkFull&) {
    outcome.capped = true;
  }
  FUZZ_CHECK(!must_reject, "invalid input accepted", output.text().substr(0, 200));
  FUZZ_CHECK(inspections == 1, "inspector not called exactly once");
  check_output(output, outcome.capped);
  outcome.text = output.text();
  return outcome;
}

// The first bytes that `write` writes, up to the sink's cap.
template <typename Write>
std::string capped_text(Write write) {
  return first_bytes(kSinkCap, write);
}

// The prime decomposition of one graph, the result's (conditions folded)
// and the raw one, each checked, and their two lines.
void check_primes(const FunctionAnalysis& r) {
  const PrimeDecomposition raw = decompose_primes(r.graph(), {.fold_conditions = false});
  for (const PrimeDecomposition* d : {&r.primes(), &raw}) {
    const std::string problems = prime_decomposition_problems(r.graph(), *d);
    FUZZ_CHECK(problems.empty(), "the prime decomposition fails its checks", problems);
    capped_text([&](BufferedWriter& out) {
      write_prime_line(*d, out);
      write_anchored_prime_line(*d, r.blocks(), out);
    });
  }
}

// What any view but the plain line may write for an input of `bytes` bytes
// that holds a graph of n vertices and m arcs: linear in both, whatever the
// names and shapes. (A vertex count of a few digits makes a graph of many
// vertices, each of which a view shows.) The line holds the expression,
// whose length the decomposition itself makes exponential; JSON holds it
// only up to its limit.
size_t view_bound(size_t bytes, const FunctionAnalysis& r) {
  return 64 * (bytes + r.vertices() + r.arcs()) + (size_t{1} << 20);
}

// One function as the companion decomposes it: the store's invariants, the
// work, the tree against the expression, where each block ended up, and
// every view, each within its bound.
void check_function(const FunctionAnalysis& r, size_t input_bytes) {
  const std::string problems = store_invariant_violations(r.pass().vertices(), /*exact=*/false);
  FUZZ_CHECK(problems.empty(), "store invariant broken after the pass", problems);
  check_primes(r);
  check_linear_work(r.vertices(), r.arcs(),
                    "a pass touched more list entries than linear work allows");
  const std::string expression =
      capped_text([&](BufferedWriter& out) { write_text(r.expression(), out); });
  const bool complete = expression.size() < kSinkCap;
  check_expression(expression, complete);
  FUZZ_CHECK(!complete || r.expression_bytes() == expression.size(),
             "the expression's length is not what the tree counts");
  const std::string written_back =
      capped_text([&](BufferedWriter& out) { write_tree_expression(r.tree(), r.root(), out); });
  FUZZ_CHECK(written_back == expression, "the tree written back is not the expression",
             written_back.substr(0, 100) + " instead of " + expression.substr(0, 100));
  const Leftover& left = r.leftover();
  FUZZ_CHECK(left.place.size() == r.vertices(), "a block has no place");
  for (const Leftover::Part& part : left.parts) {
    FUZZ_CHECK(part.input_from >= 1 && part.input_from <= r.vertices(),
               "a part left names no block of the input");
  }
  for (const Leftover::Arc& arc : left.arcs) {
    FUZZ_CHECK(arc.count >= 1 && left.part_of[arc.from] != 0 && left.part_of[arc.to] != 0,
               "an arc left joins no parts");
  }

  const ViewSettings settings;
  const size_t bound = view_bound(input_bytes, r);
  const auto check_view = [&](const char* name, auto write, size_t allowed) {
    const size_t written = bytes_written(allowed, write);
    FUZZ_CHECK(written <= allowed, "a view wrote more than its input allows", name);
  };
  capped_text([&](BufferedWriter& out) { LineView(out, settings, false).function(r, {}); });
  check_view(
      "--primes", [&](BufferedWriter& out) { LineView(out, settings, true).function(r, {}); },
      bound);
  check_view(
      "--json", [&](BufferedWriter& out) { JsonView(out, settings).function(r, {}); },
      bound + *settings.expression_limit);
  check_view(
      "--tree", [&](BufferedWriter& out) { TreeView(out, settings).function(r, {}); }, bound);
  check_view(
      "--summary",
      [&](BufferedWriter& out) {
        SummaryView summary(out, settings,
                            {.tab_separated = false, .sort = SummaryKey::kEssential, .top = 5});
        summary.function(r, {});
        summary.finish();
      },
      bound);
  check_view(
      "--dot", [&](BufferedWriter& out) { DotView(out, false).function(r, {}); }, bound);
  check_view(
      "--dot --primes", [&](BufferedWriter& out) { DotView(out, true).function(r, {}); }, bound);
  check_view(
      "--emit-native", [&](BufferedWriter& out) { NativeView(out).function(r, {}); }, bound);

  // The reports, with every gate set so that each kind of finding comes.
  Judgement judged;
  judged.findings =
      findings_of(r, {.max_essential = 1, .max_cyclomatic = 1, .fail_unreduced = true});
  const auto check_report = [&](const char* name, auto make) {
    check_view(
        name,
        [&](BufferedWriter& out) {
          auto view = make(out);
          view.function(r, judged);
          view.finish();
        },
        bound);
  };
  check_report("--csv", [](BufferedWriter& out) { return CsvView(out); });
  check_report("--junit", [](BufferedWriter& out) { return JunitView(out); });
  check_report("--sarif", [](BufferedWriter& out) { return SarifView(out); });
  HtmlReport html("", settings);
  html.function(r, judged);
  FUZZ_CHECK(html.page(/*with_drawing=*/false).size() <= bound, "the HTML page outgrew its input");
}

// What a reader of functions (DOT, LLVM IR) hands on, checked and decomposed.
struct FunctionChecks : FunctionSink {
  void function(FunctionGraph&& f) override {
    FUZZ_CHECK(f.graph.vertex_count >= 1 && f.graph.vertex_count <= kMaxVertices &&
                   f.blocks.size() == f.graph.vertex_count,
               "a function read has no vertex 1 or too many");
    for (const Arc& arc : f.graph.arcs) {
      FUZZ_CHECK(arc.from >= 1 && arc.from <= f.graph.vertex_count && arc.to >= 1 &&
                     arc.to <= f.graph.vertex_count,
                 "an arc of a function read names no vertex");
    }
    FUZZ_CHECK(f.lines.empty() || f.lines.size() == f.graph.vertex_count,
               "a function read has lines for some blocks only");
    for (const SourceLines& lines : f.lines) {
      FUZZ_CHECK(!lines.known() || lines.first <= lines.last,
                 "a block's last line comes before its first");
    }
    // What --emit-native writes reads back as the same graph, so isomorfismo
    // given it decomposes the graph the companion decomposed.
    const std::string native = native_text(f.graph);
    MemorySource source(native);
    NumberScanner scanner(source);
    const NativeGraph back = read_native_graph(scanner);
    FUZZ_CHECK(back.end == ArcListEnd::kEndOfInput &&
                   back.graph.vertex_count == f.graph.vertex_count &&
                   back.graph.arcs == f.graph.arcs,
               "a function written as native input reads back as another graph");
    const FunctionAnalysis result("fuzz", std::move(f), RunMemory::frugal(),
                                  {.structure = true, .primes = true});
    check_function(result, input_bytes);
  }
  void function_failed(std::string_view /*name*/, const InputError& /*why*/) override {}
  size_t input_bytes = 0;
};

// Functions kept to be checked once the reader has returned.
struct KeptFunctions : FunctionSink {
  void function(FunctionGraph&& f) override { functions.push_back(std::move(f)); }
  void function_failed(std::string_view name, const InputError& why) override {
    failures += std::string(name) + ": " + why.what() + "\n";
  }
  std::vector<FunctionGraph> functions;
  std::string failures;
};

// Everything a reader handed on, as one text.
std::string described(const KeptFunctions& kept) {
  std::string text = kept.failures;
  for (const FunctionGraph& f : kept.functions) {
    text += std::string(f.name) + " " + std::string(f.location.file) + ":" +
            std::to_string(f.location.first) + "\n";
    for (size_t v = 0; v < f.blocks.size(); ++v) {
      text += " " + std::string(f.blocks[v]);
      if (!f.lines.empty()) {
        text += " " + std::string(f.lines[v].file) + ":" + std::to_string(f.lines[v].first) + "-" +
                std::to_string(f.lines[v].last);
      }
    }
    for (const Arc& arc : f.graph.arcs)
      text += " " + std::to_string(arc.from) + ">" + std::to_string(arc.to);
    text += "\n";
  }
  return text;
}

// The module of a text that the IR reader read, written as bitcode by LLVM,
// when LLVM's verifier accepts it: a module LLVM has not verified may not
// survive its own writer.
std::optional<std::string> verified_bitcode(std::string_view text) {
  LLVMContextRef context = LLVMContextCreate();
  LLVMContextSetDiagnosticHandler(
      context, [](LLVMDiagnosticInfoRef, void*) {}, nullptr);
  LLVMMemoryBufferRef copy =
      LLVMCreateMemoryBufferWithMemoryRangeCopy(text.data(), text.size(), "input");
  LLVMModuleRef module = nullptr;
  char* message = nullptr;
  std::optional<std::string> bitcode;
  if (LLVMParseIRInContext(context, copy, &module, &message) == 0) {
    char* problems = nullptr;
    if (LLVMVerifyModule(module, LLVMReturnStatusAction, &problems) == 0) {
      LLVMMemoryBufferRef written = LLVMWriteBitcodeToMemoryBuffer(module);
      bitcode.emplace(LLVMGetBufferStart(written), LLVMGetBufferSize(written));
      LLVMDisposeMemoryBuffer(written);
    }
    LLVMDisposeMessage(problems);
    LLVMDisposeModule(module);
  }
  LLVMDisposeMessage(message);
  LLVMContextDispose(context);
  return bitcode;
}

// The units and functions of graph records, kept to be checked once read.
struct KeptRecords : RecordSink {
  void unit(const RecordedUnit& u) override {
    units.push_back({std::string(u.producer), std::string(u.stage), std::string(u.directory),
                     std::string(u.source)});
  }
  void function(FunctionGraph&& f) override { kept.function(std::move(f)); }
  void function_failed(std::string_view name, const InputError& why) override {
    failures += std::string(name) + ": " + why.what() + "\n";
  }
  void payload_failed(const InputError& why) override {
    failures += std::string("payload: ") + why.what() + "\n";
  }
  std::vector<std::vector<std::string>> units;
  KeptFunctions kept;  // the functions only
  std::string failures;
};

// Graph records, alone or in an ELF file: read or refused, and what was read
// written again reads back the same.
void check_records(std::string_view bytes, bool in_elf) {
  KeptRecords read;
  try {
    if (in_elf) {
      read_record_sections(bytes, read);
    } else {
      read_graph_records(bytes, read);
    }
  } catch (const InputError&) {
    // Not payloads, or an ELF file libelf cannot read: a message, no crash.
  }
  GraphRecordWriter writer({"fuzz", "cfg", "/", "fuzz.c"});
  for (const FunctionGraph& f : read.kept.functions) writer.add(f);
  KeptRecords again;
  try {
    read_graph_records(writer.finish(), again);
  } catch (const InputError& e) {
    fail("a payload written from what was read does not read back", e.what());
  }
  FUZZ_CHECK(
      again.failures.empty() && again.units.size() == 1 &&
          described(again.kept) == described(read.kept),
      "what was read, written as a payload, reads back as something else",
      described(again.kept).substr(0, 300) + " instead of " + described(read.kept).substr(0, 300));
  FunctionChecks checks;
  checks.input_bytes = bytes.size();
  for (FunctionGraph& f : read.kept.functions) checks.function(std::move(f));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (bytes.substr(0, kRecordMagic.size()) == kRecordMagic ||
      detect_format(bytes) == InputFormat::kElf) {
    check_records(bytes, /*in_elf=*/detect_format(bytes) == InputFormat::kElf);
    return 0;
  }
  if (is_llvm_ir(bytes)) {
    // LLVM 14's bitcode reader is not hardened against malformed bitcode:
    // one changed byte of a seed makes it read through a null pointer
    // (fuzz/llvm-crashes/), inside LLVM, where no caller can guard it.
    // Bitcode is checked instead as LLVM writes it from each text below.
    if (bytes.substr(0, 4) == "BC\xC0\xDE" || bytes.substr(0, 4) == "\xDE\xC0\x17\x0B") return 0;
    KeptFunctions kept;
    bool read = false;
    try {
      // When LLVM's parser gives up by its fatal-error path, what its frames
      // held is never freed; the unit tests check the reader's own leaks.
      const __lsan::ScopedDisabler llvm_leaks_what_it_held;
      read_llvm_ir(bytes, kept);
      read = true;
    } catch (const InputError&) {
      // LLVM's message, and no crash.
    }
    if (read) {
      if (const std::optional<std::string> bitcode = verified_bitcode(bytes)) {
        KeptFunctions again;
        try {
          read_llvm_ir(*bitcode, again);
        } catch (const InputError& e) {
          fail("the bitcode of a verified module does not read back", e.what());
        }
        FUZZ_CHECK(
            described(again) == described(kept),
            "a module read as bitcode differs from the same module read as text",
            described(again).substr(0, 300) + " instead of " + described(kept).substr(0, 300));
      }
    }
    FunctionChecks checks;
    checks.input_bytes = bytes.size();
    for (FunctionGraph& f : kept.functions) checks.function(std::move(f));
    return 0;
  }
  if (detect_format(bytes) == InputFormat::kDot) {
    FunctionChecks checks;
    checks.input_bytes = bytes.size();
    try {
      read_dot(bytes, {}, checks);
    } catch (const InputError&) {
      // A syntax error: Graphviz's message, and no crash.
    }
    return 0;
  }
  Reading reading(bytes);
  const bool must_reject = reading.must_reject();
  // The first run ends as the executable's does, keeping its graph until the
  // next input's first run replaces it.
  const uint64_t arcs = must_reject ? 0 : reading.arcs().size();
  const Outcome first = checked_run(bytes, must_reject, GraphEnd::kKeepUntilExit, arcs);
  if (must_reject || reading.count() == kMaxVertices) return 0;

  if (reading.count() <= kModelVertices && reading.arcs().size() <= kModelArcs) {
    const std::string expected = reference_line(reading.count(), reading.arcs()) + "\n";
    FUZZ_CHECK(!first.capped && first.text == expected, "the line differs from the model's",
               first.text.substr(0, 100) + " instead of " + expected.substr(0, 100));
  }

  // An appended vertex has no arcs: a root numbered after every other vertex
  // and decomposed on its own, so vertex 1's line stays as it was. This also
  // shows that nothing of the first run, kept as it is, lingered into the
  // second.
  const std::string raised = reading.with_count_raised(1);
  const Outcome second = checked_run(raised, /*must_reject=*/false, GraphEnd::kRelease, arcs);
  FUZZ_CHECK(second.capped == first.capped && second.text == first.text,
             "an appended isolated vertex changed the line",
             first.text.substr(0, 100) + " became " + second.text.substr(0, 100));

  MemorySource source(bytes);
  NumberScanner scanner(source);
  const FunctionAnalysis result("fuzz", read_native_graph(scanner).graph, RunMemory::frugal(),
                                {.structure = true, .primes = true});
  check_function(result, bytes.size());
  return 0;
}
