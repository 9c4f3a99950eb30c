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
  digits[0] = '(';
  const char* const end = std::to_chars(digits + 1, std::end(digits), uint64_t{branches} + 4).ptr;
  return {digits, static_cast<size_t>(end - digits)};
}

}  // namespace

Text structure_text(const Structure& s) {
  if (s.kind == StructureKind::kStatement) {
    TextBuilder wrapped;
    append_group(wrapped, s.head);
    return wrapped.build();
  }
  TextBuilder text(s.head->label);
  // Literal openings, so that the builder copies a known number of bytes.
  char digits[24];
  switch (s.kind) {
    case StructureKind::kSequence:
      text += "(2";
      text += s.parts.front().vertex->label;  // no parentheses of its own
      text += ")";
      return text.build();
    case StructureKind::kIfThen:
      text += "(3";
      break;
    case StructureKind::kWhileLoop:
      text += "(4";
      break;
    case StructureKind::kPostTestedLoop:
      text += "(5";
      break;
    case StructureKind::kIfThenElse:
      text += "(6";
      break;
    case StructureKind::kCase:
      text += case_opening(s.branches(), digits);
      break;
    case StructureKind::kStatement:
      break;
  }
  for (const StructurePart& part : s.parts) append_group(text, part.vertex);
  text += ")";
  return text.build();
}
