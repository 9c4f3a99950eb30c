/*
 * Turns the decomposition's enum values and vertex numbers into the wording that views and reports
 * print. A node is worded by its kind first and, for a prime, by its name, with block and arc
 * counts standing in when it has none. Vertices are mapped back to input blocks before they are
 * named. The notes' keys and words come from one table indexed by the enumerator's value.
 */
#include "output/prime_words.h"

#include <array>
#include <cstddef>

#include "output/display_name.h"

std::string prime_kind_words(const PrimeNode& node) {
  switch (node.kind) {
    case PrimeNodeKind::kP1:
      return "one arc";
    case PrimeNodeKind::kSequence:
      return "sequence";
    case PrimeNodeKind::kPrime:
      break;
  }
  // Reached for primes alone; the name is not consulted for the other two kinds.
  switch (node.name) {
    case PrimeName::kD0:
      return "if-then";
    case PrimeName::kD1:
      return "if-then-else";
    case PrimeName::kD2:
      return "while";
    case PrimeName::kD3:
      return "repeat-until";
    case PrimeName::kD4:
      return "loop exited in the middle";
    case PrimeName::kL2:
      return "loop with two exits";
    case PrimeName::kCase:
      return "case of " + std::to_string(node.branches) + " branches";
    case PrimeName::kUnnamed:
      break;
  }
  return "unstructured: " + std::to_string(node.nodes) + " blocks, " + std::to_string(node.arcs) +
         " arcs";
}

std::string located_prime_block(const FunctionAnalysis& r, uint32_t analysed) {
  const uint32_t block = r.prime_block(analysed);
  // Zero stands for the fresh end and has to be caught before the block's name and lines are
  // looked up.
  if (block == 0) return "(end)";
  const std::string lines = shown_lines(r.lines_of(block));
  return shown(r.block(block)) + (lines.empty() ? "" : " (" + lines + ")");
}

const PrimeNode* largest_unnamed_prime(const PrimeDecomposition& d) {
  const PrimeNode* largest = nullptr;
  for (const PrimeNode& node : d.nodes) {
    if (node.kind != PrimeNodeKind::kPrime || node.name != PrimeName::kUnnamed) continue;
    // Strict comparisons keep the earliest node on a full tie: among primes of 5 blocks and 6
    // arcs, 5 and 7, then 5 and 7 again, the second is returned. The pointer leads into d.nodes,
    // so it holds only while that vector stays unchanged.
    if (largest == nullptr || node.nodes > largest->nodes ||
        (node.nodes == largest->nodes && node.arcs > largest->arcs)) {
      largest = &node;
    }
  }
  return largest;
}

std::string largest_unnamed_words(const PrimeDecomposition& d) {
  const PrimeNode* largest = largest_unnamed_prime(d);
  return largest == nullptr ? "-" : prime_head(*largest);
}

namespace {

struct NoteNames {
  std::string_view key;    // for reports
  std::string_view words;  // for people
};

// One row a kind, in the order of NoteKind.
constexpr std::array<NoteNames, 6> kNoteNames = {{
    {"unreachable-dropped", "blocks no path from the entry reaches, dropped"},
    {"self-arc-split", "blocks with an arc to themselves, each split into a body and a test"},
    {"repeated-arcs-merged", "arcs given more than once, each made one"},
    {"sinks-joined", "blocks without successors, led to a fresh end"},
    {"start-without-successors", "an entry without successors, led to a fresh end"},
    {"closed-loop-opened", "a loop that never exits, given a way from its entry to the end"},
}};
// This compares the row count with the last kind, not the order of the rows. A kind appended to
// NoteKind needs a row at the same position and its enumerator named here.
static_assert(kNoteNames.size() == static_cast<size_t>(NoteKind::kClosedLoopOpened) + 1,
              "a row for every kind");

}  // namespace

std::string_view note_key(NoteKind kind) { return kNoteNames[static_cast<size_t>(kind)].key; }

std::string_view note_words(NoteKind kind) { return kNoteNames[static_cast<size_t>(kind)].words; }
