// Telling the native format from Graphviz DOT by the first thing in the input.
#pragma once

#include <string_view>

enum class InputFormat { kNative, kDot, kLlvmIr, kElf };

/// An ELF file (an object, a program, a library) or an `ar` archive, by its
/// magic; LLVM IR, bitcode or text, when is_llvm_ir says so; else DOT when the
/// first thing after a byte-order mark, white space and comments
/// (start_of_content) is a word: DOT begins with "strict", "graph" or
/// "digraph". Anything else is read as the native format, whose reader says
/// what is wrong with it.
InputFormat detect_format(std::string_view text);
