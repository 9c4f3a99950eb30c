#include "io/record_assembly.h"

#include "io/graph_record.h"

namespace {

// Bytes per .ascii directive: short lines, for the reader of a -S output.
constexpr size_t kBytesPerLine = 64;

void append_escaped(std::string& out, unsigned char byte) {
  if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
    out += static_cast<char>(byte);
    return;
  }
  out += '\\';
  out += static_cast<char>('0' + (byte >> 6));
  out += static_cast<char>('0' + ((byte >> 3) & 7));
  out += static_cast<char>('0' + (byte & 7));
}

}  // namespace

std::string record_section_assembly(std::string_view payload) {
  std::string out;
  out.reserve(payload.size() * 2 + 64);
  // "%progbits": '@' begins a comment in some targets' assembler syntax.
  out += "\t.pushsection ";
  out += kRecordSection;
  out += ",\"\",%progbits\n";
  for (size_t at = 0; at < payload.size(); at += kBytesPerLine) {
    out += "\t.ascii \"";
    for (const char c : payload.substr(at, kBytesPerLine)) {
      append_escaped(out, static_cast<unsigned char>(c));
    }
    out += "\"\n";
  }
  out += "\t.popsection\n";
  return out;
}
