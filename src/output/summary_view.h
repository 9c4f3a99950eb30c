// One row per function: the shape a user scans to find the unstructured ones.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/byte_stream.h"
#include "output/function_view.h"

/// What --sort orders the rows by: the name from A, any number from the
/// largest, ties in the input's order.
enum class SummaryKey : uint8_t {
  kName,
  kBlocks,
  kArcs,
  kCyclomatic,
  kEssential,
  kUnnamed,  ///< the blocks of the largest unnamed prime
  kLeft,
  kDropped,
  kDepth,
};

/// The key a word names ("blocks", "v", "ev", ...), or none.
std::optional<SummaryKey> summary_key(std::string_view word);
/// The words summary_key knows, for a usage message.
extern const char* const kSummaryKeyWords;

/// How the rows are chosen and laid out.
struct SummaryLayout {
  /// Tab-separated: a header line and a row as each function ends, names
  /// whole, for sort and awk; else aligned columns after the last function.
  bool tab_separated = false;
  std::optional<SummaryKey> sort;
  /// Only this many rows, after sorting.
  std::optional<size_t> top;
};

/// function, blocks, arcs, v(G), ev (the essential complexity of the prime
/// decomposition), unnamed (its largest unnamed prime, "Prime[5,6]", or
/// "-"), reduced (by the single pass), left (the arcs the pass left),
/// dropped (the blocks a contraction removed without their text: a
/// function can be reduced and still have lost a loop), depth, source. The
/// aligned name column is at most 60 wide (a longer name is cut). Sorting
/// or a top keeps the rows until the end, also when tab-separated.
class SummaryView : public FunctionView {
 public:
  SummaryView(BufferedWriter& out, const ViewSettings& settings, const SummaryLayout& layout)
      : out_(out), settings_(settings), layout_(layout) {}
  void function(const FunctionAnalysis& result, const Judgement& judgement) override;
  void finish() override;

 private:
  // A function's row: its numbers as numbers, for sorting.
  struct Row {
    std::string name;
    uint32_t blocks;
    size_t arcs;
    int64_t cyclomatic;
    int64_t essential;
    std::string unnamed;
    uint32_t unnamed_blocks;
    bool reduced;
    size_t left;
    size_t dropped;
    size_t depth;
    std::string source;  ///< where the function is, "FILE:LINE", or "-"
    std::array<std::string, 9> cells() const;
  };
  bool streams() const { return layout_.tab_separated && !layout_.sort && !layout_.top; }
  void write_tab_separated(const Row& row);

  BufferedWriter& out_;
  ViewSettings settings_;
  SummaryLayout layout_;
  bool header_written_ = false;
  std::vector<Row> rows_;
};
