/*
 * Turns a cause's kind into text by indexing one constant table with the enumerator's value; the
 * returned views point at string literals, so they stay valid for the whole program.
 */
#include "primes/cause.h"

#include <array>
#include <cstddef>

namespace {

struct CauseNames {
  std::string_view key;    // for reports
  std::string_view words;  // for people
};

// One row a kind, in the order of CauseKind.
constexpr std::array<CauseNames, 8> kCauseNames = {{
    {"loop-exited-from-middle", "a loop left from the middle"},
    {"loop-with-several-exits", "a loop left by several exits"},
    {"jump-into-loop", "a jump into a loop"},
    {"loop-with-several-entries", "a loop with several entries"},
    {"early-exit", "an early exit shared by branches"},
    {"jump-into-decision", "a jump into a decision"},
    {"condition-chain", "a compound condition not folded"},
    {"other-shape", "an unstructured shape"},
}};
// This relies on kOtherShape staying the last enumerator: its value 7 asks for 8 rows. Row order
// is not checked.
static_assert(kCauseNames.size() == static_cast<size_t>(CauseKind::kOtherShape) + 1,
              "a row for every kind");

}  // namespace

// The index is unchecked, so kind must be a declared enumerator: kEarlyExit, value 4, gives
// "early-exit".
std::string_view cause_key(CauseKind kind) { return kCauseNames[static_cast<size_t>(kind)].key; }

std::string_view cause_words(CauseKind kind) {
  return kCauseNames[static_cast<size_t>(kind)].words;
}
