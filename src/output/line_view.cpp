#include "output/line_view.h"

#include "text/text.h"

void LineView::function(const FunctionResult& result) {
  if (!result.label.empty()) {
    out_.write(result.label);
    out_.write("\t");
  }
  out_.write("C(G): ");
  write_text(result.analysis.expression(), out_);
  out_.write("\n");
}
