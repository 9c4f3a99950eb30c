// What comes before the first token of a text input.
#pragma once

#include <cstddef>
#include <string_view>

/// The three bytes of UTF-8's byte-order mark, which some editors write first.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

/// The offset of the first byte from `i` on that is no white space and in
/// no comment as DOT has them: "// ..." and "/* ... */", and a line that
/// begins with '#' (a C preprocessor's output; `line_start` is where the
/// text's first line begins). text.size() when nothing else follows; an
/// unclosed "/*" runs to the end.
size_t after_blanks(std::string_view text, size_t i, size_t line_start = 0);

/// The offset of the first byte after a byte-order mark, white space and
/// comments as DOT has them: "// ..." and "/* ... */", and a line that
/// begins with '#' (a C preprocessor's output). text.size() when nothing
/// else follows; an unclosed "/*" runs to the end.
size_t start_of_content(std::string_view text);
