/*
 * Turns each function's analysis into one row of a table and writes the rows at once or at the
 * end. function() builds a Row; when streams() holds, it goes straight out as a tab-separated
 * line, otherwise it waits in rows_ until finish() sorts, cuts and lays out what was kept.
 * finish() therefore has to follow the last function, or the kept rows are not written. Titles,
 * cells and column widths are matched by position alone.
 */
#include "output/summary_view.h"

#include <algorithm>
#include <array>

#include "output/display_name.h"
#include "output/prime_words.h"

namespace {

// The first title belongs to the name and the last to the source; the nine between must stay in
// the order of Row::cells().
constexpr std::array<std::string_view, 11> kHeader = {"function", "blocks",  "arcs",    "v(G)",
                                                      "ev",       "unnamed", "reduced", "left",
                                                      "dropped",  "depth",   "source"};

// The widest the aligned name column grows; a longer name is cut to it.
constexpr size_t kMostNameColumn = 60;

struct KeyWord {
  std::string_view word;
  SummaryKey key;
};
constexpr KeyWord kKeyWords[] = {
    {"name", SummaryKey::kName},
    {"blocks", SummaryKey::kBlocks},
    {"arcs", SummaryKey::kArcs},
    {"v", SummaryKey::kCyclomatic},
    {"cyclomatic", SummaryKey::kCyclomatic},
    {"ev", SummaryKey::kEssential},
    {"essential", SummaryKey::kEssential},
    {"unnamed", SummaryKey::kUnnamed},
    {"left", SummaryKey::kLeft},
    {"dropped", SummaryKey::kDropped},
    {"depth", SummaryKey::kDepth},
};

}  // namespace

// Written by hand beside kKeyWords, so a word added to that table has to be added here too.
const char* const kSummaryKeyWords =
    "name, blocks, arcs, v (or cyclomatic), ev (or essential), unnamed, left, dropped, depth";

std::optional<SummaryKey> summary_key(std::string_view word) {
  for (const KeyWord& k : kKeyWords) {
    if (k.word == word) return k.key;
  }
  return std::nullopt;
}

std::array<std::string, 9> SummaryView::Row::cells() const {
  return {std::to_string(blocks),
          std::to_string(arcs),
          std::to_string(cyclomatic),
          std::to_string(essential),
          unnamed,
          reduced ? "yes" : "no",
          std::to_string(left),
          std::to_string(dropped),
          std::to_string(depth)};
}

void SummaryView::function(const FunctionAnalysis& r, const Judgement& /*judgement*/) {
  const Leftover& left = r.leftover();
  const PrimeNode* unnamed = largest_unnamed_prime(r.primes());
  std::string source = shown_lines(r.location());
  Row row{function_title(r, settings_),
          r.vertices(),
          r.arcs(),
          r.measures().cyclomatic,
          r.primes().essential,
          unnamed == nullptr ? "-" : prime_head(*unnamed),
          unnamed == nullptr ? 0 : unnamed->nodes,
          left.reduced(),
          left.arc_count,
          left.removed_without_text.size(),
          r.measures().depth,
          source.empty() ? "-" : source};
  if (streams()) {
    write_tab_separated(row);
  } else {
    rows_.push_back(std::move(row));
  }
}

void SummaryView::write_tab_separated(const Row& row) {
  // The header goes out with the first row, so without any row this layout writes nothing at all.
  if (!header_written_) {
    for (size_t i = 0; i < kHeader.size(); ++i) {
      if (i != 0) out_.write("\t");
      out_.write(kHeader[i]);
    }
    out_.write("\n");
  }
  header_written_ = true;
  out_.write(row.name);
  for (const std::string& cell : row.cells()) {
    out_.write("\t");
    out_.write(cell);
  }
  out_.write("\t" + row.source + "\n");
}

void SummaryView::finish() {
  if (streams()) return;
  if (layout_.sort) {
    const SummaryKey key = *layout_.sort;
    const auto number = [key](const Row& row) -> int64_t {
      switch (key) {
        case SummaryKey::kName:
          // Not used for ordering: the comparison below handles names itself.
          return 0;
        case SummaryKey::kBlocks:
          return row.blocks;
        case SummaryKey::kArcs:
          return static_cast<int64_t>(row.arcs);
        case SummaryKey::kCyclomatic:
          return row.cyclomatic;
        case SummaryKey::kEssential:
          return row.essential;
        case SummaryKey::kUnnamed:
          return row.unnamed_blocks;
        case SummaryKey::kLeft:
          return static_cast<int64_t>(row.left);
        case SummaryKey::kDropped:
          return static_cast<int64_t>(row.dropped);
        case SummaryKey::kDepth:
          return static_cast<int64_t>(row.depth);
      }
      return 0;
    };
    // Both comparisons are strict, as std::stable_sort requires. Rows with 5, 9 and 5 blocks come
    // out as 9 and then the two 5s in the order they arrived.
    std::stable_sort(rows_.begin(), rows_.end(), [&](const Row& a, const Row& b) {
      return key == SummaryKey::kName ? a.name < b.name : number(a) > number(b);
    });
  }
  // Has to come after the sort to keep the largest rows; without a sort key it keeps the first
  // functions of the input.
  if (layout_.top && rows_.size() > *layout_.top) rows_.resize(*layout_.top);
  if (layout_.tab_separated) {
    for (const Row& row : rows_) write_tab_separated(row);
    return;
  }
  // One width for the name and nine for the cells; the source ends the line and needs no padding.
  // Starting from the titles' sizes keeps the header from overflowing its columns.
  std::array<size_t, 10> width{};
  for (size_t i = 0; i < width.size(); ++i) width[i] = kHeader[i].size();
  for (const Row& row : rows_) {
    width[0] = std::max(width[0], std::min(row.name.size(), kMostNameColumn));
    const auto cells = row.cells();
    for (size_t i = 0; i < cells.size(); ++i)
      width[i + 1] = std::max(width[i + 1], cells[i].size());
  }
  // The name to the left, the numbers to the right, the source after them.
  const auto write_row = [&](std::string_view name, const auto& cells, std::string_view source) {
    // Sizes are in bytes. With the column at 60, a name of 70 is cut to its first 57 and "..."; a
    // shorter one is padded to 60. The column is at least as wide as "function", so taking 3 off
    // cannot wrap.
    std::string line = name.size() > width[0]
                           ? std::string(name.substr(0, width[0] - 3)) + "..."
                           : std::string(name) + std::string(width[0] - name.size(), ' ');
    for (size_t i = 0; i < cells.size(); ++i) {
      // No cell is longer than its column's width, which was taken over the titles and all rows,
      // so this unsigned subtraction cannot wrap.
      line += "  " + std::string(width[i + 1] - cells[i].size(), ' ');
      line += cells[i];
    }
    out_.write(line + "  " + std::string(source) + "\n");
  };
  // The nine middle titles in an array as long as cells(), so that write_row serves the header and
  // the rows alike.
  std::array<std::string_view, 9> titles{};
  std::copy(kHeader.begin() + 1, kHeader.end() - 1, titles.begin());
  write_row(kHeader[0], titles, kHeader.back());
  for (const Row& row : rows_) write_row(row.name, row.cells(), row.source);
}
