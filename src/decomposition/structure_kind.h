// The one table of what the decomposition's nodes are: every structure kind
// with its prime code, its words, its opening in the expression and the roles
// of its head and parts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

/// A node of the decomposition: a plain statement, or a structure that the
/// pass recognises.
enum class StructureKind : uint8_t {
  kStatement,       ///< a plain vertex: "1"; no structure
  kAlone,           ///< a vertex without arcs when visited: its text in parentheses
  kSequence,        ///< a statement followed by its only successor
  kIfThen,          ///< a decision, a body, a join
  kIfThenElse,      ///< a decision, two branches, a join
  kCase,            ///< a decision, three or more branches, a join
  kWhileLoop,       ///< pre-tested: a test, a body leading back to it, an exit
  kPostTestedLoop,  ///< a head, the test after it leading back to it, an exit
};

/// What a part is to its structure. The head's text before the structure is
/// a part too: a sequence's first statement, a decision's condition, a
/// post-tested loop's body, what a vertex alone holds.
enum class PartRole : uint8_t {
  kFirst,
  kCondition,
  kThen,  ///< what follows a sequence's statement, or an if-then's body
  kBranch,
  kJoin,
  kBody,
  kTest,
  kExit,
  kInside,
};

struct KindEntry {
  StructureKind kind;
  /// The classifier's prime code, or 0 for a plain statement.
  char code;
  std::string_view words;
  /// What the expression writes before the parts: "(2", "(3", ...; a case
  /// writes "(" and k + 4 for its k branches instead.
  std::string_view opening;
  /// Whether each part's text is written in parentheses (all but a sequence's).
  bool parts_in_parentheses;
  PartRole head;
  /// The parts after the head, in text order. A repeated role stands for
  /// every branch of an if-then-else or a case, which come before the join.
  std::array<PartRole, 2> parts;
  uint8_t part_count;
};

/// Every kind, in the enum's order.
inline constexpr std::array<KindEntry, 8> kKinds = {{
    {StructureKind::kStatement, 0, "statement", "", false, PartRole::kFirst, {}, 0},
    {StructureKind::kAlone, 'a', "statement alone", "(", false, PartRole::kInside, {}, 0},
    {StructureKind::kSequence,
     'b',
     "sequence",
     "(2",
     false,
     PartRole::kFirst,
     {PartRole::kThen},
     1},
    {StructureKind::kIfThen,
     'c',
     "if-then",
     "(3",
     true,
     PartRole::kCondition,
     {PartRole::kThen, PartRole::kJoin},
     2},
    {StructureKind::kIfThenElse,
     'd',
     "if-then-else",
     "(6",
     true,
     PartRole::kCondition,
     {PartRole::kBranch, PartRole::kJoin},
     2},
    {StructureKind::kCase,
     'e',
     "case",
     "",
     true,
     PartRole::kCondition,
     {PartRole::kBranch, PartRole::kJoin},
     2},
    {StructureKind::kWhileLoop,
     'f',
     "while loop",
     "(4",
     true,
     PartRole::kCondition,
     {PartRole::kBody, PartRole::kExit},
     2},
    {StructureKind::kPostTestedLoop,
     'g',
     "post-tested loop",
     "(5",
     true,
     PartRole::kBody,
     {PartRole::kTest, PartRole::kExit},
     2},
}};

constexpr const KindEntry& kind_entry(StructureKind kind) {
  return kKinds[static_cast<size_t>(kind)];
}

/// The kind of a prime code 'a'..'g'. Precondition: the code names a structure.
constexpr StructureKind kind_of_code(char code) {
  for (const KindEntry& entry : kKinds) {
    if (entry.code == code && code != 0) return entry.kind;
  }
  return StructureKind::kStatement;
}

constexpr std::string_view kind_words(StructureKind kind) { return kind_entry(kind).words; }

/// The role of part i of the `count` parts after the head: the first role
/// of a kind with two stands for every part before the last (the branches).
constexpr PartRole part_role(StructureKind kind, size_t i, size_t count) {
  const KindEntry& entry = kind_entry(kind);
  if (entry.part_count == 0) return entry.head;
  return entry.part_count == 2 && i + 1 < count ? entry.parts[0]
                                                : entry.parts[entry.part_count - 1];
}

inline constexpr std::array<std::string_view, 9> kRoleWords = {
    "first", "condition", "then", "branch", "join", "body", "test", "exit", "inside"};

constexpr std::string_view role_words(PartRole role) {
  return kRoleWords[static_cast<size_t>(role)];
}

static_assert(
    [] {
      for (size_t i = 0; i < kKinds.size(); ++i) {
        if (static_cast<size_t>(kKinds[i].kind) != i) return false;
      }
      return true;
    }(),
    "the table lists every kind at its own place");
