/*
 * Builds a structure's text from its head's label followed by one group holding its parts' labels,
 * with the opening and parentheses chosen by the kind table.
 */
#include "decomposition/structure_text.h"

#include <charconv>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace {

void append_group(TextBuilder& text, const Vertex* v) {
  text += "(";
  text += v->label;
  text += ")";
}

// "(" and the decimal digits of k + 4, for a case of k branches.
std::string_view case_opening(size_t branches, char (&digits)[24]) {
  // The returned view points into the caller's buffer; three branches give "(7".
  digits[0] = '(';
  const char* const end = std::to_chars(digits + 1, std::end(digits), uint64_t{branches} + 4).ptr;
  return {digits, static_cast<size_t>(end - digits)};
}

}  // namespace

Text structure_text(const Structure& s) {
  if (s.kind == StructureKind::kAlone) {
    TextBuilder wrapped;
    append_group(wrapped, s.head);
    return wrapped.build();
  }
  const KindEntry& entry = kind_entry(s.kind);
  TextBuilder text(s.head->label);
  char digits[24];
  // The table's opening for a case is empty, because its number depends on the branches.
  text += s.kind == StructureKind::kCase ? case_opening(s.branches(), digits) : entry.opening;
  for (Vertex* part : s.parts) {
    if (entry.parts_in_parentheses) {
      append_group(text, part);
    } else {
      // Two plain statements in sequence give "1(21)".
      text += part->label;
    }
  }
  text += ")";
  return text.build();
}
