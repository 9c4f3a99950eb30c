// Laying out and rendering a picture as SVG with Graphviz's libraries.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

/// Blocks above which --svg declines at once. Graphviz's dot layout grows
/// much faster than the graph: measured here, a structured function of 1000
/// blocks takes 0.6 s and of 2000 blocks 1.8 s, nested while loops of 2000
/// blocks 25 s, and an unstructured graph of 400 blocks and 560 arcs more
/// than a minute.
inline constexpr uint32_t kMostBlocksToDraw = 2000;

/// How long a layout may take before --svg gives up on it.
inline constexpr std::chrono::seconds kLayoutBudget{20};

/// Lays `dot` out with Graphviz's dot layout and writes it to `file` as SVG,
/// in a child process that is stopped when it outlives `budget` or the
/// caller. `file` is written whole or not at all, through a symbolic link
/// rather than over it. Returns an empty string, or what went wrong.
std::string render_svg(const std::string& dot, const std::string& file,
                       std::chrono::seconds budget = kLayoutBudget);
