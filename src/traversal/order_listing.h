// The diagnostic listing of the finishing order, in the tool's Portuguese wording.
#pragma once

#include <iostream>

/// The finishing order held in topological_sort, sinks first, on one line.
/// Does not flush.
void print_topological_order(std::ostream& out = std::cout);
