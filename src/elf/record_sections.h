// Reading the flow graphs that the compiler plugins record in ELF files, with
// elfutils' libelf: objects, archives of objects, programs and libraries.
#pragma once

#include <cstddef>
#include <string_view>

#include "io/graph_record.h"

/// Hands every payload of every kRecordSection in `bytes` to `sink`, in file
/// order: the section of an ELF file (a relocatable object, a program or a
/// shared library, in which a linker concatenated the sections of the
/// objects it linked), or of each ELF member of an `ar` archive (members of
/// another kind, an archive's symbol table or an LTO member's bitcode, are
/// passed over). A section's payloads that cannot be read, or a member
/// libelf cannot read, go to payload_failed, naming the member, and the rest
/// are read. Returns how many sections were found: 0 for a file built
/// without a plugin, or stripped of its section (objcopy -R, llvm-strip;
/// GNU strip keeps a section it does not know). Throws InputError with
/// libelf's message when the file itself cannot be read, when it is cut
/// short, and for a thin archive, which holds only its members' names.
size_t read_record_sections(std::string_view bytes, RecordSink& sink);
