// A place in a text input.
#pragma once

#include <cstdint>

/// 1-based line and byte column; a column of 0 stands for a whole line.
struct TextPosition {
  uint64_t line = 1;
  uint64_t column = 1;
};
