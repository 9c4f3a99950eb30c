/*
 * Rewrites text so that it can stand in a CSV field, XML, a URI or a DOT string. Each function
 * goes through its input from front to back and returns a new string, sharing no state with the
 * others. The CSV, URI and DOT forms work byte by byte; the XML form takes whole UTF-8 sequences,
 * because it has to replace the ones that XML does not allow.
 */
#include "output/text_escapes.h"

#include <cstdint>

#include "io/json_string.h"

std::string csv_field(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  // The text a"b becomes "a""b".
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string xml_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // No step in the loop header: each branch moves i itself, by one byte or by a whole sequence.
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const size_t length = utf8_length(text, i);
      if (length == 0) {
        out += "\xEF\xBF\xBD";
        // Only one byte is skipped, so a valid sequence that starts right after a bad byte is
        // still kept.
        ++i;
        continue;
      }
      // U+FFFE and U+FFFF are no XML characters.
      const std::string_view sequence = text.substr(i, length);
      out += sequence == "\xEF\xBF\xBE" || sequence == "\xEF\xBF\xBF" ? "\xEF\xBF\xBD" : sequence;
      i += length;
      continue;
    }
    ++i;
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      case '\t':
      case '\n':
      case '\r':
        out += static_cast<char>(c);
        break;
      default:
        if (c < 0x20) {
          out += "\xEF\xBF\xBD";
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

std::string file_uri(std::string_view path) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string uri = !path.empty() && path.front() == '/' ? "file://" : "";
  for (const char ch : path) {
    // Unsigned, so that c >> 4 stays within 0 to 15 for bytes from 0x80 up: 0xC3 gives %C3.
    const auto c = static_cast<unsigned char>(ch);
    const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                            c == '~' || c == '/';
    if (unreserved) {
      uri += ch;
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xF];
    }
  }
  return uri;
}

std::string dot_string(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out + "\"";
}
