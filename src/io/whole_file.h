// Reading a whole input into memory.
#pragma once

#include <optional>
#include <string>

/// The bytes of `file`, or of standard input for "-". Empty when it cannot
/// be opened or read, with `failure` saying so: "FILE: cannot open: ...".
std::optional<std::string> read_whole_file(const std::string& file, std::string& failure);
