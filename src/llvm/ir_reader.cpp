#include "llvm/ir_reader.h"

#include <charconv>
#include <optional>
#include <string>

#include "llvm/llvm_library.h"
#include "llvm/module_reader.h"

namespace {

// ---- LLVM's objects, each released by its owner -----------------------------

// What LLVM reports through the context while it parses: the first error
// (the bitcode reader reports its errors so). Warnings, such as debug
// information of another version being dropped, leave the graphs as they are.
struct Diagnostics {
  const LlvmLibrary& llvm;
  std::string first_error;
};

void keep_first_error(LLVMDiagnosticInfoRef info, void* context) {
  Diagnostics& diagnostics = *static_cast<Diagnostics*>(context);
  const LlvmLibrary& llvm = diagnostics.llvm;
  if (llvm.LLVMGetDiagInfoSeverity(info) != LLVMDSError || !diagnostics.first_error.empty()) return;
  char* text = llvm.LLVMGetDiagInfoDescription(info);
  diagnostics.first_error = text != nullptr ? text : "";
  llvm.LLVMDisposeMessage(text);
}

class Context {
 public:
  explicit Context(const LlvmLibrary& llvm)
      : llvm_(llvm), context_(llvm.LLVMContextCreate()), diagnostics_{llvm, {}} {
    // Without a handler, LLVM prints an error and ends the process.
    llvm.LLVMContextSetDiagnosticHandler(context_, keep_first_error, &diagnostics_);
  }
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  ~Context() { llvm_.LLVMContextDispose(context_); }

  LLVMContextRef get() const { return context_; }
  const std::string& first_error() const { return diagnostics_.first_error; }

 private:
  const LlvmLibrary& llvm_;
  LLVMContextRef context_;
  Diagnostics diagnostics_;
};

// A parsed module and the buffer it was read from, which outlives it.
class Module {
 public:
  explicit Module(const LlvmLibrary& llvm) : llvm_(llvm) {}
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  ~Module() {
    if (module != nullptr) llvm_.LLVMDisposeModule(module);
    if (buffer != nullptr) llvm_.LLVMDisposeMemoryBuffer(buffer);
  }

  LLVMMemoryBufferRef buffer = nullptr;
  LLVMModuleRef module = nullptr;

 private:
  const LlvmLibrary& llvm_;
};

// LLVM gives up on a few modules by its fatal-error path, which ends the
// process unless the handler never returns: the parsers run LLVM's verifier
// on a module whose debug information is of the current version, and a
// module that fails it ("Broken module found") is such a case. While a
// module is parsed, that path throws instead, through LLVM's frames, so that
// the next input is read. LLVM does not free what those frames held; the
// context, and with it the module, is released as on every other path.
[[noreturn]] void throw_input_error(const char* reason) {
  throw InputError(std::string("LLVM gave up: ") +
                   (reason != nullptr ? reason : "no reason given"));
}

class FatalErrorsThrow {
 public:
  explicit FatalErrorsThrow(const LlvmLibrary& llvm) : llvm_(llvm) {
    llvm.LLVMInstallFatalErrorHandler(throw_input_error);
  }
  FatalErrorsThrow(const FatalErrorsThrow&) = delete;
  FatalErrorsThrow& operator=(const FatalErrorsThrow&) = delete;
  ~FatalErrorsThrow() { llvm_.LLVMResetFatalErrorHandler(); }

 private:
  const LlvmLibrary& llvm_;
};

// ---- Parsing -----------------------------------------------------------------

constexpr std::string_view kBufferName = "input";

bool is_bitcode(std::string_view bytes) {
  return bytes.substr(0, 4) == "BC\xC0\xDE" || bytes.substr(0, 4) == "\xDE\xC0\x17\x0B";
}

// LLVM's message on text, "input:3:12: error: use of undefined value '%x'",
// then the line and a caret under the column, as an error at that place.
InputError text_error(std::string_view message) {
  message = message.substr(0, message.find('\n'));
  std::optional<TextPosition> where;
  if (message.substr(0, kBufferName.size() + 1) == std::string(kBufferName) + ":") {
    message.remove_prefix(kBufferName.size() + 1);
    TextPosition place;
    const char* end = message.data() + message.size();
    const auto line = std::from_chars(message.data(), end, place.line);
    if (line.ec == std::errc() && line.ptr != end && *line.ptr == ':') {
      const auto column = std::from_chars(line.ptr + 1, end, place.column);
      if (column.ec == std::errc()) {
        where = place;
        message.remove_prefix(static_cast<size_t>(column.ptr - message.data()));
      }
    }
    if (message.substr(0, 2) == ": ") message.remove_prefix(2);
  }
  if (message.substr(0, 7) == "error: ") message.remove_prefix(7);
  if (message.empty()) message = "LLVM cannot parse the module";
  return InputError(std::string(message), where);
}

void parse(const LlvmLibrary& llvm, const Context& context, std::string_view bytes, Module& out) {
  const FatalErrorsThrow fatal_errors_throw(llvm);
  if (is_bitcode(bytes)) {
    // Read in place: the bitcode reader takes the size, not a terminator.
    out.buffer = llvm.LLVMCreateMemoryBufferWithMemoryRange(
        bytes.data(), bytes.size(), kBufferName.data(), /*RequiresNullTerminator=*/0);
    if (llvm.LLVMParseBitcodeInContext2(context.get(), out.buffer, &out.module) != 0) {
      out.module = nullptr;
      throw InputError(context.first_error().empty() ? "LLVM cannot read the bitcode"
                                                     : context.first_error());
    }
    return;
  }
  // The text parser reads up to a terminating NUL, which the copy adds; it
  // owns the copy from here on, whether it succeeds or not.
  LLVMMemoryBufferRef copy = llvm.LLVMCreateMemoryBufferWithMemoryRangeCopy(
      bytes.data(), bytes.size(), kBufferName.data());
  char* message = nullptr;
  if (llvm.LLVMParseIRInContext(context.get(), copy, &out.module, &message) != 0) {
    out.module = nullptr;
    const std::string text = message != nullptr ? message : "";
    llvm.LLVMDisposeMessage(message);
    throw text_error(text);
  }
}

}  // namespace

void read_llvm_ir(std::string_view bytes, FunctionSink& sink) {
  const LlvmLibrary& llvm = llvm_library();
  const Context context(llvm);
  Module module(llvm);
  parse(llvm, context, bytes, module);
  read_llvm_module(llvm, module.module, sink);
}
