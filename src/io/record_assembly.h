// A payload of flow graphs as the assembler text that puts it in an object.
#pragma once

#include <string>
#include <string_view>

/// Directives that append `payload` to the object's kRecordSection: a
/// section of bytes that is not allocated (it takes no memory in the running
/// program) and aligned to 1, so that a linker concatenates the payloads of
/// its inputs with nothing between them. The section current before is
/// current again after, so the text may go anywhere in a compiler's output.
std::string record_section_assembly(std::string_view payload);
