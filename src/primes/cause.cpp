#include "primes/cause.h"

std::string_view cause_words(CauseKind kind) {
  switch (kind) {
    case CauseKind::kLoopExitedFromMiddle:
      return "a loop left from the middle";
    case CauseKind::kLoopWithSeveralExits:
      return "a loop left by several exits";
    case CauseKind::kJumpIntoLoop:
      return "a jump into a loop";
    case CauseKind::kLoopWithSeveralEntries:
      return "a loop with several entries";
    case CauseKind::kEarlyExit:
      return "an early exit shared by branches";
    case CauseKind::kJumpIntoDecision:
      return "a jump into a decision";
    case CauseKind::kConditionChain:
      return "a compound condition not folded";
    case CauseKind::kOtherShape:
      break;
  }
  return "an unstructured shape";
}
