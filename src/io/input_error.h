// Input that the user gave and the tool rejects.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "io/text_position.h"

/// Reported once, with exit status 1; nothing is written to standard output.
/// what() reads "line L, column C: detail" when the place is known.
class InputError : public std::runtime_error {
 public:
  explicit InputError(const std::string& detail, std::optional<TextPosition> where = {})
      : std::runtime_error(located(detail, where)), detail_(detail), where_(where) {}

  /// The message without its place.
  const std::string& detail() const { return detail_; }
  const std::optional<TextPosition>& where() const { return where_; }

 private:
  static std::string located(const std::string& detail, const std::optional<TextPosition>& where) {
    if (!where) return detail;
    std::string place = "line " + std::to_string(where->line);
    if (where->column != 0) place += ", column " + std::to_string(where->column);
    return place + ": " + detail;
  }
  std::string detail_;
  std::optional<TextPosition> where_;
};
