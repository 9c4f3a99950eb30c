// The prime decomposition drawn over the graph it took apart, as Graphviz DOT.
#pragma once

#include <string>

#include "analysis/function_analysis.h"
#include "io/byte_stream.h"

/// One digraph of the graph decomposed (the input after its rules: a block
/// split in two drawn as its body and its test, a folded condition as one
/// decision naming its blocks, the fresh end as "(end)"), every prime a
/// cluster labelled with its head, its kind and its causes, nested as the
/// tree nests them, each vertex in the innermost node whose region holds
/// it; the arcs the causes name red and bold.
void write_prime_picture(const FunctionAnalysis& result, BufferedWriter& out);

/// The same picture, as a string.
std::string prime_picture_of(const FunctionAnalysis& result);
