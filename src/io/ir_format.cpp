/*
 * Decides from the leading bytes alone: the bitcode magics are compared at offset 0, and otherwise
 * a loop skips white space and comment lines until a token, a ModuleID comment or the end of the
 * input settles the answer.
 */
#include "io/ir_format.h"

#include <array>

namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A keyword that opens a top-level entity, followed by white space.
bool starts_with_keyword(std::string_view text) {
  static constexpr std::array<std::string_view, 6> kKeywords = {
      "source_filename", "target", "define", "declare", "attributes", "module"};
  for (const std::string_view keyword : kKeywords) {
    // The size test comes before the index, so a text that ends right after its keyword, such as
    // "define", is refused without reading past the end.
    if (text.substr(0, keyword.size()) == keyword && text.size() > keyword.size() &&
        is_space(text[keyword.size()])) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool is_llvm_ir(std::string_view bytes) {
  static constexpr std::string_view kRawMagic = "BC\xC0\xDE", kWrapperMagic = "\xDE\xC0\x17\x0B";
  if (bytes.substr(0, 4) == kRawMagic || bytes.substr(0, 4) == kWrapperMagic) return true;
  size_t at = 0;
  for (;;) {
    while (at < bytes.size() && is_space(bytes[at])) ++at;
    if (at == bytes.size()) return false;
    if (bytes[at] != ';') break;
    // Tested before the comment is skipped, so it counts even without a newline after it.
    if (bytes.substr(at, 10) == "; ModuleID") return true;
    const size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) return false;
    at = end + 1;
  }
  const std::string_view rest = bytes.substr(at);
  const char first = rest.front();
  return first == '@' || first == '%' || first == '!' || first == '$' || starts_with_keyword(rest);
}
