#include "io/leading_text.h"

#include "io/ascii.h"

size_t start_of_content(std::string_view text) {
  size_t i = text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
  const size_t first_line = i;
  while (i < text.size()) {
    const char c = text[i];
    const bool line_start = i == first_line || text[i - 1] == '\n';
    if (is_space(c)) {
      ++i;
    } else if (text.substr(i, 2) == "//" || (c == '#' && line_start)) {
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
