// What a function's result says that a user may act on: the table of rules,
// the limits a build sets, and each function's findings.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/function_analysis.h"

/// A kind of finding. Every report (the gates' messages, SARIF, JUnit, CSV,
/// the HTML page) reads the table below: a new kind is a row there and a
/// test in findings_of.
enum class RuleId : uint8_t {
  kEssentialLimit,
  kCyclomaticLimit,
  kUnreduced,
  kRemovedWithoutText,
  kUnstructured,
};

/// How much a finding weighs when it fails no gate.
enum class Level : uint8_t { kNote, kWarning, kError };

struct RuleEntry {
  RuleId id;
  std::string_view key;         ///< stable, for reports: "essential-complexity"
  std::string_view identifier;  ///< the same as an identifier: "EssentialComplexity"
  std::string_view name;        ///< a title: "Essential complexity above the limit"
  std::string_view summary;     ///< one sentence on what it finds
  /// Only a gate's finding fails a build; a rule that is no gate reports.
  bool is_gate;
  Level level;
};

inline constexpr std::array<RuleEntry, 5> kRules = {{
    {RuleId::kEssentialLimit, "essential-complexity", "EssentialComplexity",
     "Essential complexity above the limit",
     "The function's essential complexity, McCabe's ev from its prime decomposition, is above "
     "the limit --max-essential sets.",
     true, Level::kError},
    {RuleId::kCyclomaticLimit, "cyclomatic-complexity", "CyclomaticComplexity",
     "Cyclomatic complexity above the limit",
     "The function's cyclomatic complexity, v(G), is above the limit --max-cyclomatic sets.", true,
     Level::kError},
    {RuleId::kUnreduced, "unreduced", "UnreducedFunction", "Not reduced by the decomposition",
     "The decomposition into prime structures left arcs: the function does not reduce to "
     "statements, sequences, decisions and loops of one exit.",
     false, Level::kNote},
    {RuleId::kRemovedWithoutText, "removed-without-text", "BlocksRemovedWithoutText",
     "Blocks the expression leaves out",
     "A contraction removed blocks whose text appears nowhere in the expression.", false,
     Level::kNote},
    {RuleId::kUnstructured, "unstructured", "UnstructuredControlFlow", "Unstructured control flow",
     "A part of the function is a prime that is no sequence, decision, loop or case (a break, "
     "a jump into a loop or a decision, an early return shared by branches); the message says "
     "which, and the related locations the blocks and arcs that make it so.",
     false, Level::kNote},
}};

constexpr const RuleEntry& rule_entry(RuleId id) { return kRules[static_cast<size_t>(id)]; }

/// The limits a build sets; a function that crosses one fails it.
struct Gates {
  std::optional<int64_t> max_essential;
  std::optional<int64_t> max_cyclomatic;
  bool fail_unreduced = false;

  bool any() const { return max_essential || max_cyclomatic || fail_unreduced; }
};

struct Finding {
  RuleId rule;
  /// It crosses a gate the build set.
  bool fails;
  /// What it is, in a sentence that names the blocks and their lines.
  std::string message;
  /// Where to look first: the function, or the block the finding is about.
  SourceLines where;
  /// The blocks involved (vertex numbers), for reports that list them.
  std::vector<uint32_t> blocks;
  /// The arcs involved, by their blocks; 0 is the fresh end that the
  /// prime decomposition gives blocks without successors.
  std::vector<Arc> arcs;
};

/// The findings of a result that has its structure and primes parts, in the
/// table's order of rules: one unstructured finding for each cause of each
/// unnamed prime.
std::vector<Finding> findings_of(const FunctionAnalysis& result, const Gates& gates);

/// What the build makes of a function: its findings, and whether it fails.
struct Judgement {
  std::vector<Finding> findings;
  /// A baseline holds the function as it is, or as bad: its gates' findings
  /// are reported and fail nothing.
  bool excused = false;

  bool fails() const {
    if (excused) return false;
    for (const Finding& f : findings) {
      if (f.fails) return true;
    }
    return false;
  }
};
