// The interface of every view: one function's result at a time, then the end.
#pragma once

#include <cstdint>
#include <optional>

#include "analysis/findings.h"
#include "analysis/function_analysis.h"
#include "output/display_name.h"

/// How the views name what they show.
struct ViewSettings {
  /// Several inputs were given: a function is named with its file,
  /// "FILE:NAME", and a native graph, which has no name, by its file.
  bool several_files = false;
  /// The longest expression JSON writes whole; a longer one is left out,
  /// its length given. None: every expression, whatever its length (the
  /// expression can be exponentially longer than its graph).
  std::optional<uint64_t> expression_limit = uint64_t{1} << 20;
  /// JSON carries each graph in the native format too.
  bool native_in_json = false;
};

/// The function as the human views name it: its name, "FILE:NAME" when
/// several inputs were given, its file for a native graph; on one line, cut
/// at a bound.
inline std::string function_title(const FunctionAnalysis& r, const ViewSettings& settings) {
  if (!r.name()) return shown_title(r.file());
  if (!settings.several_files) return shown_title(*r.name());
  return shown_title(r.file() + ":" + std::string(*r.name()));
}

/// Writes each function's result in one form, then what comes after the last.
class FunctionView {
 public:
  virtual ~FunctionView() = default;
  /// The parts of a result this view reads.
  virtual ResultParts reads() const { return {.structure = true, .primes = true}; }
  /// `judgement` holds findings only when the structure and primes parts
  /// were built.
  virtual void function(const FunctionAnalysis& result, const Judgement& judgement) = 0;
  virtual void finish() {}
};
