/*
 * Writes text in runs: bytes that need no change, valid UTF-8 among them, are only stepped over,
 * and a run is written out when a byte needs an escape or the text ends. utf8_length decides which
 * bytes from 0x80 up may stay in a run.
 */
#include "io/json_string.h"

#include <cstdint>

// Reads text[i] at once, so i must be below text.size().
size_t utf8_length(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = byte(i);
  size_t length = 0;
  uint32_t value = 0;
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
    value = c & 0x1Fu;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    value = c & 0x0Fu;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    value = c & 0x07u;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    value = value << 6 | (byte(i + k) & 0x3Fu);
  }
  // The lead byte alone cannot exclude these: ED A0 80 decodes to 0xD800, a surrogate. Two-byte
  // forms need no such test, as leads from C2 give at least 0x80.
  if ((length == 3 && value < 0x800) || (length == 4 && (value < 0x10000 || value > 0x10FFFF)) ||
      (value >= 0xD800 && value <= 0xDFFF)) {
    return 0;
  }
  return length;
}

void write_json_string(BufferedWriter& out, std::string_view text) {
  static const char* const kHex = "0123456789abcdef";
  out.write("\"");
  size_t plain = 0;  // the start of the bytes written as they are
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
      ++i;
      continue;
    }
    if (c >= 0x80) {
      if (const size_t length = utf8_length(text, i); length != 0) {
        i += length;
        continue;
      }
    }
    out.write(text.substr(plain, i - plain));
    switch (c) {
      case '"':
        out.write("\\\"");
        break;
      case '\\':
        out.write("\\\\");
        break;
      case '\n':
        out.write("\\n");
        break;
      case '\t':
        out.write("\\t");
        break;
      case '\r':
        out.write("\\r");
        break;
      default:
        if (c >= 0x80) {
          // Replaces one byte only; the scan resumes at the next, which may start a valid
          // sequence.
          out.write("\\ufffd");
        } else {
          const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
          out.write(std::string_view(escape, sizeof escape));
        }
    }
    plain = ++i;
  }
  out.write(text.substr(plain));
  out.write("\"");
}
