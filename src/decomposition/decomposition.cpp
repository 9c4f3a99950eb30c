/*
 * Folds the graph from the inside out: finishing order normally brings a nested structure up
 * first, so it is already one labelled vertex when the structure around it is classified.
 */
#include "decomposition/decomposition.h"

#include <vector>

#include "decomposition/contraction.h"
#include "decomposition/prime_classifier.h"
#include "decomposition/structure_text.h"
#include "traversal/post_order.h"

Text DjikstraIsomorphism(Vertex::VertexList& list, StructureObserver* observer) {
  std::vector<Vertex*> parts;  // the current structure's, kept for their room
  const size_t count = topological_sort.size();
  for (size_t i = 0; i < count; ++i) {
    Vertex* v = topological_sort[i].get();
    const PrimeMatch match = whichPrimeSubgraph(v, NoMatchMembers::kOmittedResumingScan);
    // Must come before describe_structure, which reads members.back(): in this form a '0' answer
    // has no members.
    if (match.first == '0') continue;
    // The text is written before the contraction changes what it reads.
    const Structure structure = describe_structure(match, v, parts);
    if (observer != nullptr) observer->on_structure(structure);
    // Later positions embed this label: where 5 leads to a loop at 6, 6 gets 1(4(1)(1)) first,
    // then 5 gets 1(21(4(1)(1))).
    structure.head->label = structure_text(structure);
    const MemberList& members = match.second;
    contractGraph(std::span<Vertex* const>(members.begin(), members.size()), match.first);
  }
  return list.front()->label;
}
