#include "output/summary_view.h"

#include <algorithm>

#include "output/display_name.h"

namespace {

const std::vector<std::string> kHeader = {"function", "blocks", "arcs",    "v(G)",
                                          "reduced",  "left",   "dropped", "depth"};

void write_tab_separated(BufferedWriter& out, const std::vector<std::string>& row) {
  for (size_t i = 0; i < row.size(); ++i) {
    if (i != 0) out.write("\t");
    out.write(row[i]);
  }
  out.write("\n");
}

}  // namespace

void SummaryView::function(const FunctionAnalysis& r) {
  const Leftover& left = r.leftover();
  std::vector<std::string> row = {shown_title(r.title()),
                                  std::to_string(r.vertices()),
                                  std::to_string(r.arcs()),
                                  std::to_string(r.measures().cyclomatic),
                                  left.reduced() ? "yes" : "no",
                                  std::to_string(left.arc_count),
                                  std::to_string(left.removed_without_text.size()),
                                  std::to_string(r.measures().depth)};
  if (!tsv_) {
    rows_.push_back(std::move(row));
    return;
  }
  if (!header_written_) write_tab_separated(out_, kHeader);
  header_written_ = true;
  write_tab_separated(out_, row);
}

void SummaryView::finish() {
  if (tsv_) return;
  std::vector<std::vector<std::string>> table = {kHeader};
  table.insert(table.end(), rows_.begin(), rows_.end());
  std::vector<size_t> width(kHeader.size(), 0);
  for (const auto& row : table) {
    for (size_t i = 0; i < row.size(); ++i) width[i] = std::max(width[i], row[i].size());
  }
  for (const auto& row : table) {
    std::string line;
    for (size_t i = 0; i < row.size(); ++i) {
      // The name to the left, the numbers to the right.
      const std::string pad(width[i] - row[i].size(), ' ');
      if (i == 0) {
        line += row[i] + pad;
      } else {
        line += "  " + pad + row[i];
      }
    }
    out_.write(line + "\n");
  }
}
