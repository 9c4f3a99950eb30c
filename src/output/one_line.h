// Names written into lines and tab-separated fields.
#pragma once

#include <algorithm>
#include <string>

/// `name` with every tab and line break made a space: the views that write
/// one record per line, fields apart by tabs, would otherwise split a record
/// on a name that holds one. JSON and DOT write names whole, escaped.
inline std::string on_one_line(std::string name) {
  std::replace_if(
      name.begin(), name.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
  return name;
}
