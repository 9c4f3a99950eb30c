// Whether a text is an expression of the output grammar, for tests and fuzzing.
#pragma once

#include <string>
#include <string_view>

/// Empty when `text` holds only "(", ")" and digits, never more ")" than "("
/// so far, and, with `complete`, at least one character and as many of each
/// in the end. Otherwise what is wrong. `complete` is false for a prefix of
/// an expression too long to wait for.
inline std::string expression_problem(std::string_view text, bool complete) {
  long depth = 0;
  for (const char c : text) {
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (--depth < 0) return "unbalanced ')'";
    } else if (c < '0' || c > '9') {
      return "a character other than parentheses and digits";
    }
  }
  if (!complete) return "";
  if (text.empty()) return "empty expression";
  if (depth != 0) return "unclosed '('";
  return "";
}
