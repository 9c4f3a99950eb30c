// Telling LLVM IR, as bitcode or as text, by its first bytes.
#pragma once

#include <string_view>

/// Whether `bytes` hold an LLVM module: bitcode by its magic number, raw
/// ("BC" 0xC0 0xDE) or in its wrapper (0x0B17C0DE, little-endian), or text
/// by its first token after white space and ";" comments: source_filename,
/// target, define, declare, attributes, module, or a name of the kinds @g,
/// %t, !m, $c. A "; ModuleID" comment, which LLVM writes first, suffices.
/// Reads only up to that token; needs no LLVM.
bool is_llvm_ir(std::string_view bytes);
