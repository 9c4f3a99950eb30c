// The decomposition pass: from the numbered flow graph to its expression.
#pragma once

#include <memory>

#include "decomposition/structure.h"
#include "graph/vertex.h"
#include "text/text.h"

/// Visits topological_sort first to last; at each vertex classifies the
/// structure that begins there, writes its text into a label and contracts it.
/// Returns the label of vertex 1, whichever vertex the decomposition ends at.
/// Each structure is shown to `observer`, when given, before its text is
/// written.
/// Preconditions: list not empty; the traversal has run on the unchanged graph.
Text DjikstraIsomorphism(Vertex::VertexList& list, StructureObserver* observer = nullptr);
