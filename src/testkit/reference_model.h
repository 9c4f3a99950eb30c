// A deliberately plain model of the whole decomposition, for differential
// tests: every label a full string, every removal a linear search.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

/// The line a run prints for n vertices and these arcs (endpoints in 1..n),
/// without its line feed. Only for small graphs: labels are copied in full.
std::string reference_line(uint32_t n, const std::vector<std::pair<uint32_t, uint32_t>>& arcs);
