// Names as the human-readable views write them: on one line, and bounded.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "io/function_graph.h"

/// The longest block name the human-readable views write; a longer one is
/// cut and ends in "...". A block can be named on many lines (every
/// structure it heads, every arc it leaves), and the bound keeps each such
/// line short, so that a view's output stays within a constant times its
/// input however long the names.
inline constexpr size_t kMostShownBlockBytes = 80;

/// The longest function or file name the human-readable views write: one a
/// function, so it may be long.
inline constexpr size_t kMostShownTitleBytes = 1024;

/// `name` with every tab and line break made a space (the views that write
/// one record a line, fields apart by tabs, would otherwise split a record
/// on a name that holds one), cut at `most` bytes with "..." after the cut.
/// JSON and DOT write names whole, escaped.
inline std::string shown(std::string_view name, size_t most = kMostShownBlockBytes) {
  std::string text(name.substr(0, most));
  for (char& c : text) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  if (name.size() > most) text += "...";
  return text;
}

inline std::string shown_title(std::string_view name) { return shown(name, kMostShownTitleBytes); }

/// "functions.c:12", or "functions.c:12-14" for several lines; empty when unknown.
inline std::string shown_lines(const SourceLines& lines) {
  if (!lines.known()) return "";
  std::string text = shown(lines.file) + ":" + std::to_string(lines.first);
  if (lines.last > lines.first) text += "-" + std::to_string(lines.last);
  return text;
}

/// Levels of indentation in the tree views, beyond which a line gives its
/// depth in digits instead: every line costs the same, so that a view stays
/// linear in its graph however deep the nesting.
inline constexpr size_t kDeepestIndent = 24;

/// The start of a tree line at `depth`: two spaces a level, then "[depth] "
/// below the deepest indentation.
inline std::string indentation(size_t depth) {
  std::string text(2 * (depth < kDeepestIndent ? depth : kDeepestIndent), ' ');
  if (depth > kDeepestIndent) text += "[" + std::to_string(depth) + "] ";
  return text;
}
