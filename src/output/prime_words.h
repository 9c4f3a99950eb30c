// The prime decomposition in the words the views use: the primes' names,
// the blocks they stand on, the causes' and notes' keys.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/function_analysis.h"
#include "primes/prime_decomposition.h"

/// "if-then", "while", "case of 4 branches", "unstructured: 5 blocks, 6
/// arcs"; "one arc" for P1, "sequence" for a sequence.
std::string prime_kind_words(const PrimeNode& node);

/// A vertex of the decomposed graph as the human views name it: its block,
/// "(end)" for the fresh end, with the block's lines when the input has
/// them, "bb 6 (functions.c:12)"; both halves of a split block by its name.
std::string located_prime_block(const FunctionAnalysis& result, uint32_t analysed);

/// The unnamed prime of most blocks (then arcs), earliest in the tree on a
/// tie, or nullptr when every prime has a name.
const PrimeNode* largest_unnamed_prime(const PrimeDecomposition& d);

/// "Prime[5,6]" for the largest unnamed prime, "-" when there is none.
std::string largest_unnamed_words(const PrimeDecomposition& d);

/// An input rule's stable key for reports: "unreachable-dropped". A cause's
/// is cause_key (primes/cause.h).
std::string_view note_key(NoteKind kind);
/// What an input rule did, in words: "unreachable blocks dropped".
std::string_view note_words(NoteKind kind);
