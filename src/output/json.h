// Writing JSON values: strings that stay valid whatever bytes they hold.
#pragma once

#include <cstdint>
#include <string_view>

#include "io/byte_stream.h"

/// `text` as a JSON string, quotes included: '"', '\' and the control
/// characters escaped, UTF-8 written as it is, and each byte that is no part
/// of valid UTF-8 written as U+FFFD, so that the document is valid JSON
/// whatever the names in the input hold.
void write_json_string(BufferedWriter& out, std::string_view text);

/// A name and its colon: "name":
void write_json_key(BufferedWriter& out, std::string_view name);

void write_json_number(BufferedWriter& out, uint64_t number);
void write_json_bool(BufferedWriter& out, bool value);
