/*
 * Runs the passes in order over one shared result, each adding its steps to the same counter.
 */
#include "primes/prime_decomposition.h"

#include "primes/causes.h"
#include "primes/region_search.h"
#include "primes/text_order.h"
#include "primes/tree_layout.h"

PrimeDecomposition decompose_primes(const GraphData& input, const PrimeOptions& options) {
  PrimeWork work;
  PrimeDecomposition d;
  d.graph = apply_input_rules(input, d.notes, work);
  // The folded graph replaces the first, so the region search sees only it.
  if (options.fold_conditions) d.graph = fold_compound_conditions(d.graph, d.conditions, work);
  lay_out_tree(search_regions(d.graph, work), d, work);
  order_printed_children(d, work);
  name_causes(d, work);
  d.work = work.steps();
  return d;
}
