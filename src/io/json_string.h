// Text as a JSON string, valid whatever bytes it holds.
#pragma once

#include <cstddef>
#include <string_view>

#include "io/byte_stream.h"

/// The length of the UTF-8 sequence that starts at text[i], or 0 when none
/// does: overlong forms, surrogates and values above U+10FFFF are no UTF-8.
size_t utf8_length(std::string_view text, size_t i);

/// `text` as a JSON string, quotes included: '"', '\\' and the control
/// characters escaped, UTF-8 written as it is, and each byte that is no part
/// of valid UTF-8 written as U+FFFD, so that the document is valid JSON
/// whatever the names in the input hold.
void write_json_string(BufferedWriter& out, std::string_view text);
