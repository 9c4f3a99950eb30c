// Parses LLVM bitcode with LLVMParseBitcode2 and nothing else: the floor
// that the LLVM IR reader is measured against, since no reading of a module
// can cost less than LLVM's own parse of it.
//
// usage: isomorfismo_llvm_parse_only FILE.bc
#include <llvm-c/BitReader.h>
#include <llvm-c/Core.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE.bc\n", argv[0]);
    return 2;
  }
  LLVMMemoryBufferRef buffer = nullptr;
  char* message = nullptr;
  if (LLVMCreateMemoryBufferWithContentsOfFile(argv[1], &buffer, &message) != 0) {
    std::fprintf(stderr, "%s: %s\n", argv[1], message);
    return 1;
  }
  LLVMModuleRef module = nullptr;
  if (LLVMParseBitcode2(buffer, &module) != 0) {
    std::fprintf(stderr, "%s: LLVM cannot read it\n", argv[1]);
    return 1;
  }
  // The process ends here: the module is not taken apart, so the floor holds
  // no teardown, which the reader pays.
  std::printf("parsed %s\n", argv[1]);
  return 0;
}
