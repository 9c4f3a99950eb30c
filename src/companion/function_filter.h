// Which functions the user asked for with -F.
#pragma once

#include <regex.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// The -F patterns: "NAME" (the whole name), "FILE:NAME" (that name in that
/// input, FILE as given on the command line), "/REGEX/" (a POSIX extended
/// regular expression found anywhere in the name). With none, every
/// function is chosen.
class FunctionFilter {
 public:
  /// Throws UsageError for a regular expression that does not compile.
  FunctionFilter(const std::vector<std::string>& patterns, const std::vector<std::string>& files);
  FunctionFilter(const FunctionFilter&) = delete;
  FunctionFilter& operator=(const FunctionFilter&) = delete;

  /// Whether the function `name` of input `file` is chosen; remembers which
  /// patterns chose something.
  bool chooses(const std::string& file, std::string_view name);
  /// The patterns that chose nothing, as given.
  std::vector<std::string> unmatched() const;

  /// Whether `pattern` is of the regular-expression form, and if so whether
  /// it compiles: an empty string, or what is wrong with it.
  static std::string regex_error(const std::string& pattern);

 private:
  struct Pattern {
    std::string given;
    std::string file;  ///< empty: any input
    std::string name;  ///< the name, when not a regular expression
    std::unique_ptr<regex_t, void (*)(regex_t*)> regex{nullptr, nullptr};
    bool matched = false;
  };
  std::vector<Pattern> patterns_;
};
