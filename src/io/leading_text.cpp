/*
 * Skips blanks and comments in one loop, so they may follow each other in any order and number.
 */
#include "io/leading_text.h"

#include "io/ascii.h"

size_t after_blanks(std::string_view text, size_t i, size_t line_start) {
  while (i < text.size()) {
    const char c = text[i];
    if (is_space(c)) {
      ++i;
    } else if (text.substr(i, 2) == "//" ||
               (c == '#' && (i == line_start || text[i - 1] == '\n'))) {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (text.substr(i, 2) == "/*") {
      const size_t end = text.find("*/", i + 2);
      i = end == std::string_view::npos ? text.size() : end + 2;
    } else {
      break;
    }
  }
  return i;
}

size_t start_of_content(std::string_view text) {
  const size_t i =
      text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
  // Passing i as the line start lets a '#' right after the byte-order mark open a comment line.
  return after_blanks(text, i, i);
}
