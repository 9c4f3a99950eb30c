#include "io/input_format.h"

namespace {

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

InputFormat detect_format(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (is_space(c)) {
      ++i;
    } else if (text.substr(i, 2) == "//" || c == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (text.substr(i, 2) == "/*") {
      const size_t end = text.find("*/", i + 2);
      i = end == std::string_view::npos ? text.size() : end + 2;
    } else {
      break;
    }
  }
  if (i == text.size()) return InputFormat::kNative;
  const char c = text[i];
  const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return word ? InputFormat::kDot : InputFormat::kNative;
}
