#include "decomposition/decomposition.h"

#include <vector>

#include "decomposition/contraction.h"
#include "decomposition/prime_classifier.h"
#include "decomposition/structure_text.h"
#include "traversal/post_order.h"

namespace {

void prefetch_first_successors(const Vertex& v) {
  v.out_neighbors.prefetch_targets(v.out_neighbors.first_position(), 2);
}

}  // namespace

bool lex(const std::shared_ptr<Vertex>& a, const std::shared_ptr<Vertex>& b) {
  return !a->label.is(b->label) && text_compare(a->label, b->label) < 0;
}

Text DjikstraIsomorphism(Vertex::VertexList& list, StructureObserver* observer) {
  std::vector<StructurePart> parts;  // the current structure's, kept for their room
  const size_t count = topological_sort.size();
  for (size_t i = 0; i < count; ++i) {
    // The classifier reads each vertex, its successor list and its first
    // successors, scattered records in a large graph: they are asked for in
    // stages, some visits ahead, each stage reading what the one before
    // brought in.
    if (i + 8 < count) prefetch_record(topological_sort[i + 8].get());
    if (i + 4 < count) topological_sort[i + 4]->out_neighbors.prefetch();
    if (i + 2 < count) prefetch_first_successors(*topological_sort[i + 2]);
    Vertex* v = topological_sort[i].get();
    const PrimeMatch match = whichPrimeSubgraph(v, NoMatchMembers::kOmitted);
    if (match.first == '0') continue;
    // The text is written before the contraction changes what it reads.
    const Structure structure = describe_structure(match, v, parts);
    if (observer != nullptr) observer->on_structure(structure);
    structure.head->label = structure_text(structure);
    const MemberList& members = match.second;
    contractGraph(std::span<Vertex* const>(members.begin(), members.size()), match.first);
  }
  return list.front()->label;
}
