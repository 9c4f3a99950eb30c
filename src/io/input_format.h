// Telling the native format from Graphviz DOT by the first thing in the input.
#pragma once

#include <string_view>

enum class InputFormat { kNative, kDot };

/// DOT when the first thing after white space, comments ("//", "/* */",
/// "#" lines) and a byte-order mark is a word: DOT begins with "strict",
/// "graph" or "digraph". Anything else is read as the native format, whose
/// reader says what is wrong with it.
InputFormat detect_format(std::string_view text);
