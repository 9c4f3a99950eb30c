/*
 * Writes one record per function straight to the stream: a title and tab where needed, then either
 * the prime line with its essential complexity or the expression.
 */
#include "output/line_view.h"

#include "output/display_name.h"
#include "primes/prime_line.h"
#include "text/text.h"

void LineView::function(const FunctionAnalysis& result, const Judgement& /*judgement*/) {
  if (result.name() || settings_.several_files) {
    out_.write(function_title(result, settings_));
    out_.write("\t");
  }
  if (primes_) {
    write_anchored_prime_line(result.primes(), result.blocks(), out_);
    out_.write("\tev " + std::to_string(result.primes().essential) + "\n");
    return;
  }
  out_.write("C(G): ");
  write_text(result.expression(), out_);
  out_.write("\n");
}
