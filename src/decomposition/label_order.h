// The order in which the pass sorts the branches of a decision: by label.
#pragma once

#include <memory>

#include "graph/vertex.h"
#include "text/text.h"

/// Byte-wise order of the two vertices' labels, a proper prefix being less.
/// Labels that are one text are equal without being read.
inline bool lex(const Vertex* a, const Vertex* b) {
  return !a->label.is(b->label) && text_compare(a->label, b->label) < 0;
}

inline bool lex(const std::shared_ptr<Vertex>& a, const std::shared_ptr<Vertex>& b) {
  return lex(a.get(), b.get());
}
