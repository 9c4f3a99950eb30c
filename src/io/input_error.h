// Input that the user gave and the tool rejects.
#pragma once

#include <stdexcept>

/// Reported once, with exit status 1; nothing is written to standard output.
class InputError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};
