/*
 * Streams the graphs, writing the separating line before each one except the first.
 */
#include "output/native_view.h"

#include "io/native_writer.h"

void NativeView::function(const FunctionAnalysis& result, const Judgement& /*judgement*/) {
  if (!first_) out_.write("\n");
  first_ = false;
  write_native_graph(result.graph(), out_);
}
