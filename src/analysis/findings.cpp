/*
 * Turns the analysis of one function into findings, each with a message, a place and the blocks or
 * arcs involved. The rules are tested one after another against the measures, the leftover arcs
 * and the primes, and several may apply to the same function. The limits and, if the gates ask for
 * it, an unreduced graph give findings that fail; the others only inform.
 */
#include "analysis/findings.h"

namespace {

// Joins block names with commas, each cut to 80 bytes, and counts those past the limit: ten blocks
// at the default give eight names and ", and 2 more". An empty list gives an empty string.
std::string blocks_words(const FunctionAnalysis& r, const std::vector<uint32_t>& blocks,
                         size_t most = 8) {
  std::string words;
  for (size_t i = 0; i < blocks.size() && i < most; ++i) {
    if (i != 0) words += ", ";
    words += std::string(r.block(blocks[i]).substr(0, 80));
  }
  if (blocks.size() > most) words += ", and " + std::to_string(blocks.size() - most) + " more";
  return words;
}

}  // namespace

std::vector<Finding> findings_of(const FunctionAnalysis& r, const Gates& gates) {
  std::vector<Finding> found;
  const PassMeasures& m = r.measures();
  const Leftover& left = r.leftover();
  const PrimeDecomposition& primes = r.primes();
  // An unset limit skips the rule before it is dereferenced. The limit itself is allowed: with 4,
  // a complexity of 4 passes and 5 is found.
  if (gates.max_essential && primes.essential > *gates.max_essential) {
    found.push_back({RuleId::kEssentialLimit,
                     true,
                     "essential complexity " + std::to_string(primes.essential) +
                         ", above the limit of " + std::to_string(*gates.max_essential),
                     r.location(),
                     {},
                     {}});
  }
  if (gates.max_cyclomatic && m.cyclomatic > *gates.max_cyclomatic) {
    found.push_back({RuleId::kCyclomaticLimit,
                     true,
                     "cyclomatic complexity " + std::to_string(m.cyclomatic) +
                         ", above the limit of " + std::to_string(*gates.max_cyclomatic),
                     r.location(),
                     {},
                     {}});
  }
  if (!left.reduced()) {
    std::vector<uint32_t> parts;
    for (const Leftover::Part& part : left.parts) parts.push_back(part.vertex);
    // Braced initialisers run left to right, so the message reads the parts before they are moved
    // into the finding.
    found.push_back({RuleId::kUnreduced,
                     gates.fail_unreduced,
                     "not reduced: " + std::to_string(left.arc_count) + " arcs left among " +
                         blocks_words(r, parts),
                     r.location(),
                     std::move(parts),
                     {}});
  }
  if (!left.removed_without_text.empty()) {
    found.push_back(
        {RuleId::kRemovedWithoutText,
         false,
         std::to_string(left.removed_without_text.size()) +
             " blocks removed without text: " + blocks_words(r, left.removed_without_text),
         r.lines_of(left.removed_without_text.front()),
         left.removed_without_text,
         {}});
  }
  for (const Cause& cause : primes.causes) {
    std::vector<uint32_t> blocks;
    for (const uint32_t v : primes.vertices(cause)) {
      // Vertex 0 stands for no block of the function, so it is left out here, while the arcs below
      // keep it as an end.
      if (const uint32_t b = r.prime_block(v); b != 0) blocks.push_back(b);
    }
    std::vector<Arc> arcs;
    for (const PrimeArc& arc : primes.arcs(cause)) {
      arcs.push_back({static_cast<uint16_t>(r.prime_block(arc.from)),
                      static_cast<uint16_t>(r.prime_block(arc.to))});
    }
    const PrimeNode& prime = primes.nodes[cause.node];
    const uint32_t entry = r.prime_block(prime.entry);
    // The place and message use the blocks before the move; with none left, the prime's entry
    // gives the place.
    found.push_back({RuleId::kUnstructured, false,
                     prime_head(prime) + " at " + std::string(r.block(entry).substr(0, 80)) + ": " +
                         std::string(cause_words(cause.kind)) +
                         (blocks.empty() ? "" : ": " + blocks_words(r, blocks)),
                     r.lines_of(blocks.empty() ? entry : blocks.front()), std::move(blocks),
                     std::move(arcs)});
  }
  return found;
}
