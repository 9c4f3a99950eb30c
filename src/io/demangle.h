// C++ names as a person reads them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// The longest readable name kept; a longer one ends in "...".
inline constexpr size_t kMostNameBytes = 1024;

/// The readable form of an Itanium-mangled name ("_ZN3geo4area..."), cut to
/// `most` bytes (at most kMostNameBytes) with "..." after the cut; a name
/// that is not mangled, or that the demangler does not read, as it is. The
/// cost stays linear in the mangled name even where its substitutions would
/// make the readable form exponentially long.
std::string demangled(std::string_view name, size_t most = kMostNameBytes);
