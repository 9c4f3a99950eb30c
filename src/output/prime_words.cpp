#include "output/prime_words.h"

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
  if (block == 0) return "(end)";
  const std::string lines = shown_lines(r.lines_of(block));
  return shown(r.block(block)) + (lines.empty() ? "" : " (" + lines + ")");
}

const PrimeNode* largest_unnamed_prime(const PrimeDecomposition& d) {
  const PrimeNode* largest = nullptr;
  for (const PrimeNode& node : d.nodes) {
    if (node.kind != PrimeNodeKind::kPrime || node.name != PrimeName::kUnnamed) continue;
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

std::string_view cause_key(CauseKind kind) {
  switch (kind) {
    case CauseKind::kLoopExitedFromMiddle:
      return "loop-exited-from-middle";
    case CauseKind::kLoopWithSeveralExits:
      return "loop-with-several-exits";
    case CauseKind::kJumpIntoLoop:
      return "jump-into-loop";
    case CauseKind::kLoopWithSeveralEntries:
      return "loop-with-several-entries";
    case CauseKind::kEarlyExit:
      return "early-exit";
    case CauseKind::kJumpIntoDecision:
      return "jump-into-decision";
    case CauseKind::kConditionChain:
      return "condition-chain";
    case CauseKind::kOtherShape:
      break;
  }
  return "other-shape";
}

std::string_view note_key(NoteKind kind) {
  switch (kind) {
    case NoteKind::kUnreachableDropped:
      return "unreachable-dropped";
    case NoteKind::kSelfArcSplit:
      return "self-arc-split";
    case NoteKind::kRepeatedArcsMerged:
      return "repeated-arcs-merged";
    case NoteKind::kSinksJoined:
      return "sinks-joined";
    case NoteKind::kStartWithoutSuccessors:
      return "start-without-successors";
    case NoteKind::kClosedLoopOpened:
      break;
  }
  return "closed-loop-opened";
}

std::string_view note_words(NoteKind kind) {
  switch (kind) {
    case NoteKind::kUnreachableDropped:
      return "blocks no path from the entry reaches, dropped";
    case NoteKind::kSelfArcSplit:
      return "blocks with an arc to themselves, each split into a body and a test";
    case NoteKind::kRepeatedArcsMerged:
      return "arcs given more than once, each made one";
    case NoteKind::kSinksJoined:
      return "blocks without successors, led to a fresh end";
    case NoteKind::kStartWithoutSuccessors:
      return "an entry without successors, led to a fresh end";
    case NoteKind::kClosedLoopOpened:
      break;
  }
  return "a loop that never exits, given a way from its entry to the end";
}
