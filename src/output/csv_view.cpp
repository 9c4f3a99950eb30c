/*
 * Turns each function's analysis and judgement into one CSV record, with the header record written
 * just before the first. Both go through write_record(), which has csv_field() prepare each field
 * and joins them by position alone. A run without functions therefore writes nothing, not even a
 * header.
 */
#include "output/csv_view.h"

#include <string>
#include <vector>

#include "output/prime_words.h"
#include "output/text_escapes.h"

namespace {

void write_record(BufferedWriter& out, const std::vector<std::string>& fields) {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i != 0) out.write(",");
    out.write(csv_field(fields[i]));
  }
  out.write("\r\n");
}

}  // namespace

void CsvView::function(const FunctionAnalysis& r, const Judgement& judgement) {
  if (!header_written_) {
    write_record(out_,
                 {"file", "function", "source_file", "source_line", "blocks", "arcs", "cyclomatic",
                  "essential", "largest_unnamed_prime", "reduced", "left_cyclomatic", "arcs_left",
                  "removed_without_text", "depth", "fails", "findings"});
    header_written_ = true;
  }
  const Leftover& left = r.leftover();
  std::string findings;
  // Keys are not merged: two findings of one rule give its key twice.
  for (const Finding& f : judgement.findings) {
    if (!findings.empty()) findings += ' ';
    findings += rule_entry(f.rule).key;
  }
  const SourceLines& where = r.location();
  // The order must match the header's, so a new column goes into both lists at the same place. A
  // missing name or an unknown line gives an empty field, which keeps the later columns in place.
  write_record(out_,
               {r.file(), r.name() ? std::string(*r.name()) : "", std::string(where.file),
                where.known() ? std::to_string(where.first) : "", std::to_string(r.vertices()),
                std::to_string(r.arcs()), std::to_string(r.measures().cyclomatic),
                std::to_string(r.primes().essential), largest_unnamed_words(r.primes()),
                left.reduced() ? "yes" : "no", std::to_string(r.measures().left_cyclomatic),
                std::to_string(left.arc_count), std::to_string(left.removed_without_text.size()),
                std::to_string(r.measures().depth), judgement.fails() ? "yes" : "no", findings});
}
