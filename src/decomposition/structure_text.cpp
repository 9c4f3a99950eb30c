#include "decomposition/structure_text.h"

#include <string>

namespace {

void append_group(TextBuilder& text, const Vertex* v) {
  text += "(";
  text += v->label;
  text += ")";
}

std::string number_of(const Structure& s) {
  switch (s.kind) {
    case StructureKind::kSequence:
      return "2";
    case StructureKind::kIfThen:
      return "3";
    case StructureKind::kWhileLoop:
      return "4";
    case StructureKind::kPostTestedLoop:
      return "5";
    case StructureKind::kIfThenElse:
    case StructureKind::kCase:
      return std::to_string(uint64_t{s.branches()} + 4);
    case StructureKind::kStatement:
      break;
  }
  return "";
}

}  // namespace

Text structure_text(const Structure& s) {
  if (s.kind == StructureKind::kStatement) {
    TextBuilder wrapped;
    append_group(wrapped, s.head);
    return wrapped.build();
  }
  TextBuilder text(s.head->label);
  text += "(";
  text += number_of(s);
  if (s.kind == StructureKind::kSequence) {
    text += s.parts.front().vertex->label;  // no parentheses of its own
  } else {
    for (const StructurePart& part : s.parts) append_group(text, part.vertex);
  }
  text += ")";
  return text.build();
}
