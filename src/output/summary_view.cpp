#include "output/summary_view.h"

#include <algorithm>
#include <array>

#include "output/display_name.h"

namespace {

constexpr std::array<std::string_view, 9> kHeader = {
    "function", "blocks", "arcs", "v(G)", "reduced", "left", "dropped", "depth", "source"};

// The widest the aligned name column grows; a longer name is cut to it.
constexpr size_t kMostNameColumn = 60;

}  // namespace

std::array<std::string, 7> SummaryView::Row::numbers() const {
  return {std::to_string(blocks), std::to_string(arcs), std::to_string(cyclomatic),
          reduced ? "yes" : "no", std::to_string(left), std::to_string(dropped),
          std::to_string(depth)};
}

void SummaryView::function(const FunctionAnalysis& r, const Judgement& /*judgement*/) {
  const Leftover& left = r.leftover();
  std::string source = shown_lines(r.location());
  Row row{function_title(r, settings_),     r.vertices(),       r.arcs(),
          r.measures().cyclomatic,          left.reduced(),     left.arc_count,
          left.removed_without_text.size(), r.measures().depth, source.empty() ? "-" : source};
  if (!tsv_) {
    rows_.push_back(std::move(row));
    return;
  }
  if (!header_written_) {
    for (size_t i = 0; i < kHeader.size(); ++i) {
      if (i != 0) out_.write("\t");
      out_.write(kHeader[i]);
    }
    out_.write("\n");
  }
  header_written_ = true;
  out_.write(row.name);
  for (const std::string& number : row.numbers()) {
    out_.write("\t");
    out_.write(number);
  }
  out_.write("\t" + row.source + "\n");
}

void SummaryView::finish() {
  if (tsv_) return;
  std::array<size_t, 8> width{};
  for (size_t i = 0; i < width.size(); ++i) width[i] = kHeader[i].size();
  for (const Row& row : rows_) {
    width[0] = std::max(width[0], std::min(row.name.size(), kMostNameColumn));
    const auto numbers = row.numbers();
    for (size_t i = 0; i < numbers.size(); ++i) {
      width[i + 1] = std::max(width[i + 1], numbers[i].size());
    }
  }
  // The name to the left, the numbers to the right, the source after them.
  const auto write_row = [&](std::string_view name, const auto& numbers, std::string_view source) {
    std::string line = name.size() > width[0]
                           ? std::string(name.substr(0, width[0] - 3)) + "..."
                           : std::string(name) + std::string(width[0] - name.size(), ' ');
    for (size_t i = 0; i < numbers.size(); ++i) {
      line += "  " + std::string(width[i + 1] - numbers[i].size(), ' ');
      line += numbers[i];
    }
    out_.write(line + "  " + std::string(source) + "\n");
  };
  write_row(kHeader[0],
            std::array<std::string_view, 7>{kHeader[1], kHeader[2], kHeader[3], kHeader[4],
                                            kHeader[5], kHeader[6], kHeader[7]},
            kHeader[8]);
  for (const Row& row : rows_) write_row(row.name, row.numbers(), row.source);
}
