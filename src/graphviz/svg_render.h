// Laying out and rendering a picture as SVG with Graphviz's libraries.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

/// How long a layout may take before --svg gives up on it.
inline constexpr std::chrono::seconds kLayoutBudget{20};

/// Lays `dot` out with Graphviz's dot layout and writes it to `file` as SVG,
/// in a child process that is stopped when it outlives `budget` or the
/// caller. `file` is written whole or not at all, through a symbolic link
/// rather than over it. Returns an empty string, or what went wrong.
std::string render_svg(const std::string& dot, const std::string& file,
                       std::chrono::seconds budget = kLayoutBudget);
