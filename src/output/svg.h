// Laying out and rendering a picture as SVG with Graphviz's libraries, in-process.
#pragma once

#include <cstdint>
#include <string>

/// Blocks above which --svg declines: Graphviz's dot layout grows much
/// faster than the graph, and a function this large would take minutes.
inline constexpr uint32_t kMostBlocksToDraw = 2000;

/// Lays `dot` out with Graphviz's dot layout and writes it to `file` as
/// SVG. Returns an empty string, or what went wrong.
std::string render_svg(const std::string& dot, const std::string& file);
