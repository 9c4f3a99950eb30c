#include "llvm/llvm_library.h"

#include <dlfcn.h>

#include <string>

#include "io/input_error.h"

namespace {

LlvmLibrary load() {
  // Never closed: LLVM's static objects live until the process ends.
  void* handle = dlopen(ISOMORFISMO_LLVM_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    throw InputError(std::string("cannot load LLVM's library: ") +
                     (why != nullptr ? why : ISOMORFISMO_LLVM_LIBRARY));
  }
  LlvmLibrary library;
  const auto find = [handle](const char* name) {
    void* symbol = dlsym(handle, name);
    if (symbol == nullptr) {
      throw InputError(std::string("LLVM's library ") + ISOMORFISMO_LLVM_LIBRARY + " has no " +
                       name);
    }
    return symbol;
  };
#define ISOMORFISMO_LLVM_FIND(name) \
  library.name = reinterpret_cast<decltype(library.name)>(find(#name));
  ISOMORFISMO_LLVM_FUNCTIONS(ISOMORFISMO_LLVM_FIND)
#undef ISOMORFISMO_LLVM_FIND
  return library;
}

}  // namespace

const LlvmLibrary& llvm_library() {
  // Loaded once per process, for the start-up cost said in the header; a
  // load that throws leaves it unset, and the next call tries again.
  static const LlvmLibrary library = load();
  return library;
}
