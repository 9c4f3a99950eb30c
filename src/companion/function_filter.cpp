/*
 * Decides which functions are chosen and remembers which patterns took part. The constructor sorts
 * each pattern into a regular expression or a name, with or without a file; chooses then marks the
 * matches, so unmatched has its full answer only after the last function was offered.
 */
#include "companion/function_filter.h"

#include <algorithm>

#include "companion/options.h"

namespace {

// The length check keeps a single "/" from serving as both ends; it is then a plain name.
bool is_regex(const std::string& pattern) {
  return pattern.size() >= 2 && pattern.front() == '/' && pattern.back() == '/';
}

// regfree releases only what regcomp allocated inside the struct; the struct itself came from new.
void free_regex(regex_t* regex) {
  regfree(regex);
  delete regex;
}

}  // namespace

std::string FunctionFilter::regex_error(const std::string& pattern) {
  if (!is_regex(pattern)) return "";
  regex_t regex;
  const int failed =
      regcomp(&regex, pattern.substr(1, pattern.size() - 2).c_str(), REG_EXTENDED | REG_NOSUB);
  if (failed == 0) {
    regfree(&regex);
    return "";
  }
  char message[256];
  regerror(failed, &regex, message, sizeof message);
  return message;
}

FunctionFilter::FunctionFilter(const std::vector<std::string>& patterns,
                               const std::vector<std::string>& files) {
  for (const std::string& given : patterns) {
    Pattern p;
    p.given = given;
    if (is_regex(given)) {
      if (const std::string error = regex_error(given); !error.empty()) {
        throw UsageError("-F " + given + ": " + error);
      }
      auto* regex = new regex_t;
      // The result is not checked because regex_error has just compiled the same expression.
      regcomp(regex, given.substr(1, given.size() - 2).c_str(), REG_EXTENDED | REG_NOSUB);
      p.regex = {regex, free_regex};
    } else {
      p.name = given;
      // FILE:NAME only where FILE is an input: C++ names hold colons too.
      for (const std::string& file : files) {
        // With input a.dot, "a.dot:main" becomes the name main in that file, while "ns::f" stays
        // whole unless ns is an input. At least one character must follow the colon.
        if (given.size() > file.size() + 1 && given.compare(0, file.size(), file) == 0 &&
            given[file.size()] == ':') {
          p.file = file;
          p.name = given.substr(file.size() + 1);
        }
      }
    }
    patterns_.push_back(std::move(p));
  }
}

bool FunctionFilter::chooses(const std::string& file, std::string_view name) {
  if (patterns_.empty()) return true;
  bool chosen = false;
  const std::string whole(name);
  for (Pattern& p : patterns_) {
    if (!p.file.empty() && p.file != file) continue;
    const bool match =
        p.regex ? regexec(p.regex.get(), whole.c_str(), 0, nullptr, 0) == 0 : p.name == name;
    p.matched = p.matched || match;
    // The loop goes on after a match, so that every pattern that fits this name is marked, not
    // just the first.
    chosen = chosen || match;
  }
  return chosen;
}

std::vector<std::string> FunctionFilter::unmatched() const {
  std::vector<std::string> none;
  for (const Pattern& p : patterns_) {
    if (!p.matched) none.push_back(p.given);
  }
  return none;
}
