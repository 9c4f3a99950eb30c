#include "io/demangle.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

std::string demangled(std::string_view name, size_t most) {
  if (name.substr(0, 2) != "_Z") return std::string(name);
  int status = 0;
  const std::string mangled(name);
  std::unique_ptr<char, decltype(&std::free)> plain(
      abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
  if (status != 0 || !plain) return mangled;
  std::string readable(plain.get());
  if (readable.size() > most) readable = readable.substr(0, most) + "...";
  return readable;
}
