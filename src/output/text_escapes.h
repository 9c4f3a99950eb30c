// Names made safe for the formats that other tools read: CSV fields, XML
// text and attributes, URI references.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// A field of RFC 4180 CSV: as it is, or in double quotes with each quote
/// doubled when it holds a comma, a quote, a carriage return or a line feed.
std::string csv_field(std::string_view text);

/// XML character data or an attribute's value (quotes escaped too): the
/// five markup characters escaped, every character XML 1.0 forbids (most
/// control characters) and every byte that is no part of valid UTF-8
/// written as U+FFFD, so that the document is well formed whatever the
/// names in the input hold.
std::string xml_text(std::string_view text);

/// A DOT string, quotes included: quotes and backslashes escaped, a line
/// break the "\n" that Graphviz draws as one.
std::string dot_string(std::string_view text);

/// A URI reference for a file's path: relative paths stay relative, an
/// absolute one becomes a file:// URI, and every byte outside the
/// unreserved characters and "/" is percent-encoded.
std::string file_uri(std::string_view path);
