// Graphviz for the browser (viz.js), which the HTML report embeds to draw
// each function's picture when the reader asks for it.
#pragma once

#include <string_view>

/// The script, which defines the global Viz; empty when the build found no
/// copy of it (tools/install-prerequisites installs one).
std::string_view viz_script();
