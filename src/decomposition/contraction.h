// Folding a recognised prime structure into its first member.
#pragma once

#include <span>

#include "graph/vertex.h"

/// Detaches the structure's members, and whatever the backward walk from the
/// last member reaches over predecessors finishing before the first member,
/// then gives the first member the last member's successors (a replacement,
/// not a merge). Code 'f' also starts the walk at the second member, the body.
/// Preconditions: members not empty, at least two for 'f'; code is not '0'.
void contractGraph(Vertex::VertexList& members, char code);

/// contractGraph on plain handles, for a caller whose vertices the vertex list
/// keeps alive anyway: the pass, at every structure.
void contractGraph(std::span<Vertex* const> members, char code);
