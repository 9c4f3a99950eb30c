#include "output/json_view.h"

#include "output/json.h"
#include "text/text.h"

void JsonView::function(const FunctionResult& result) {
  out_.write("{");
  write_json_key(out_, "file");
  write_json_string(out_, result.file);
  out_.write(",");
  write_json_key(out_, "function");
  if (result.function != nullptr) {
    write_json_string(out_, *result.function);
  } else {
    out_.write("null");
  }
  out_.write(",");
  write_json_key(out_, "vertices");
  write_json_number(out_, result.vertices);
  out_.write(",");
  write_json_key(out_, "arcs");
  write_json_number(out_, result.arcs);
  out_.write(",");
  // Only parentheses and digits: the text goes into the string as it is.
  write_json_key(out_, "expression");
  out_.write("\"");
  write_text(result.analysis.expression(), out_);
  out_.write("\",");
  const size_t remaining = result.analysis.remaining_arcs();
  write_json_key(out_, "reduced");
  write_json_bool(out_, remaining == 0);
  out_.write(",");
  write_json_key(out_, "remaining_arcs");
  write_json_number(out_, remaining);
  if (result.native) {
    out_.write(",");
    write_json_key(out_, "native");
    write_json_string(out_, *result.native);
  }
  out_.write("}\n");
}
