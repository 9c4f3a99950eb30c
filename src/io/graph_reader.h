// Reading a flow graph: the vertex count, then arcs as pairs of vertex numbers.
#pragma once

#include <cstdint>

#include "graph/vertex.h"
#include "io/number_scanner.h"

/// Vertex and finishing numbers are 16-bit.
inline constexpr uint32_t kMaxVertices = 65535;

/// Reads the first number. Throws InputError when the input does not begin
/// with one, or when it is 0 or above kMaxVertices.
uint32_t read_vertex_count(NumberScanner& scanner);

/// Adds one arc per complete pair until a number cannot be read (end of input,
/// no digit, or above 4294967295); an unpaired last number is dropped. Throws
/// InputError for a complete pair with an endpoint outside 1..n.
void read_arcs(NumberScanner& scanner, Vertex::VertexList& list);
