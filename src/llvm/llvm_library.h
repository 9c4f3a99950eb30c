// LLVM's C library, loaded the first time an LLVM input is read.
#pragma once

#include <llvm-c/BitReader.h>
#include <llvm-c/Core.h>
#include <llvm-c/DebugInfo.h>
#include <llvm-c/ErrorHandling.h>
#include <llvm-c/IRReader.h>

// The functions of LLVM's C library that this folder calls, each once by name.
#define ISOMORFISMO_LLVM_FUNCTIONS(X)          \
  X(LLVMContextCreate)                         \
  X(LLVMContextDispose)                        \
  X(LLVMContextSetDiagnosticHandler)           \
  X(LLVMGetDiagInfoDescription)                \
  X(LLVMGetDiagInfoSeverity)                   \
  X(LLVMDisposeMessage)                        \
  X(LLVMInstallFatalErrorHandler)              \
  X(LLVMResetFatalErrorHandler)                \
  X(LLVMCreateMemoryBufferWithMemoryRange)     \
  X(LLVMCreateMemoryBufferWithMemoryRangeCopy) \
  X(LLVMDisposeMemoryBuffer)                   \
  X(LLVMParseBitcodeInContext2)                \
  X(LLVMParseIRInContext)                      \
  X(LLVMDisposeModule)                         \
  X(LLVMGetFirstGlobal)                        \
  X(LLVMGetNextGlobal)                         \
  X(LLVMGetFirstGlobalAlias)                   \
  X(LLVMGetNextGlobalAlias)                    \
  X(LLVMGetFirstGlobalIFunc)                   \
  X(LLVMGetNextGlobalIFunc)                    \
  X(LLVMGetFirstFunction)                      \
  X(LLVMGetNextFunction)                       \
  X(LLVMIsDeclaration)                         \
  X(LLVMGetValueName2)                         \
  X(LLVMTypeOf)                                \
  X(LLVMGetTypeKind)                           \
  X(LLVMGetFirstParam)                         \
  X(LLVMGetNextParam)                          \
  X(LLVMCountBasicBlocks)                      \
  X(LLVMGetFirstBasicBlock)                    \
  X(LLVMGetNextBasicBlock)                     \
  X(LLVMBasicBlockAsValue)                     \
  X(LLVMGetBasicBlockTerminator)               \
  X(LLVMGetNumSuccessors)                      \
  X(LLVMGetSuccessor)                          \
  X(LLVMGetFirstInstruction)                   \
  X(LLVMGetNextInstruction)                    \
  X(LLVMInstructionGetDebugLoc)                \
  X(LLVMGetMetadataKind)                       \
  X(LLVMDILocationGetLine)                     \
  X(LLVMDILocationGetScope)                    \
  X(LLVMDILocationGetInlinedAt)                \
  X(LLVMDIScopeGetFile)                        \
  X(LLVMDIFileGetFilename)                     \
  X(LLVMDIFileGetDirectory)                    \
  X(LLVMGetNamedMetadataNumOperands)           \
  X(LLVMGetNamedMetadataOperands)              \
  X(LLVMValueAsMetadata)                       \
  X(LLVMGetSubprogram)                         \
  X(LLVMDISubprogramGetLine)

/// Pointers to LLVM's functions, named as LLVM names them.
struct LlvmLibrary {
#define ISOMORFISMO_LLVM_POINTER(name) decltype(&::name) name = nullptr;
  ISOMORFISMO_LLVM_FUNCTIONS(ISOMORFISMO_LLVM_POINTER)
#undef ISOMORFISMO_LLVM_POINTER
};

/// LLVM's shared library, loaded by the first call and kept for the rest of
/// the process. Linked instead, its relocations and static constructors
/// would cost every process of the companion, whether or not it reads any
/// LLVM input: the companion on a small DOT dump took 24 ms and 51 MiB with
/// the library loaded against 7 ms and 11 MiB without. Throws InputError
/// when the library or one of its functions cannot be found; a later call
/// tries again.
const LlvmLibrary& llvm_library();
