// The expression text of a recognised structure.
#pragma once

#include "decomposition/structure.h"
#include "text/text.h"

/// The head's label with the structure's group appended: "(", the
/// structure's number, each part's label (in parentheses, but for a
/// sequence's), ")". A statement alone is its label in parentheses instead.
/// Numbers: 2 sequence, 3 if-then, 4 while loop, 5 post-tested loop, 6
/// if-then-else, k + 4 for a case of k branches.
Text structure_text(const Structure& structure);
