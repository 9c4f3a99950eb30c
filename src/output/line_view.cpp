#include "output/line_view.h"

#include "output/one_line.h"
#include "text/text.h"

void LineView::function(const FunctionResult& result) {
  if (!result.label.empty()) {
    out_.write(on_one_line(std::string(result.label)));
    out_.write("\t");
  }
  out_.write("C(G): ");
  write_text(result.analysis.expression(), out_);
  out_.write("\n");
}
