#include "llvm/ir_reader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "io/demangle.h"
#include "llvm/llvm_library.h"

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

// ---- Functions ---------------------------------------------------------------

std::string_view value_name(const LlvmLibrary& llvm, LLVMValueRef value) {
  size_t length = 0;
  const char* name = llvm.LLVMGetValueName2(value, &length);
  return name == nullptr ? std::string_view() : std::string_view(name, length);
}

bool is(const LlvmLibrary& llvm, LLVMMetadataRef metadata, LLVMMetadataKind kind) {
  return metadata != nullptr && llvm.LLVMGetMetadataKind(metadata) == kind;
}

// Inlined code is rarely nested more than a few dozen calls deep; a chain
// longer than this, which only a cycle in malformed metadata makes, stops.
constexpr int kMostInlinedCalls = 256;

// Reads one function after another, reusing its buffers.
class FunctionReader {
 public:
  FunctionReader(const LlvmLibrary& llvm, std::shared_ptr<NameTable> names)
      : llvm_(llvm), names_(std::move(names)) {}

  void read(LLVMValueRef function, const std::string& name, FunctionSink& sink) {
    const unsigned count = llvm_.LLVMCountBasicBlocks(function);
    if (count > kMaxVertices) {
      sink.function_failed(
          name, InputError("function " + name + " has " + std::to_string(count) +
                           " blocks, above the limit of " + std::to_string(kMaxVertices)));
      return;
    }
    FunctionGraph f;
    f.names = names_;
    f.name = names_->intern(name);
    f.graph.vertex_count = count;
    f.blocks.reserve(count);
    f.lines.reserve(count);
    blocks_.clear();
    numbers_.clear();
    bool any_lines = false;
    // Unnamed arguments, blocks and values take slot numbers in this order,
    // as LLVM numbers them when it prints the function.
    uint32_t slot = 0;
    for (LLVMValueRef arg = llvm_.LLVMGetFirstParam(function); arg != nullptr;
         arg = llvm_.LLVMGetNextParam(arg)) {
      if (value_name(llvm_, arg).empty()) ++slot;
    }
    for (LLVMBasicBlockRef block = llvm_.LLVMGetFirstBasicBlock(function); block != nullptr;
         block = llvm_.LLVMGetNextBasicBlock(block)) {
      numbers_.emplace_back(block, static_cast<uint16_t>(blocks_.size() + 1));
      blocks_.push_back(block);
      const std::string_view label = value_name(llvm_, llvm_.LLVMBasicBlockAsValue(block));
      f.blocks.push_back(label.empty() ? slot_name(slot++) : names_->intern(label));
      SourceLines& lines = f.lines.emplace_back();
      const void* lines_file = nullptr;
      for (LLVMValueRef instruction = llvm_.LLVMGetFirstInstruction(block); instruction != nullptr;
           instruction = llvm_.LLVMGetNextInstruction(instruction)) {
        if (value_name(llvm_, instruction).empty() &&
            llvm_.LLVMGetTypeKind(llvm_.LLVMTypeOf(instruction)) != LLVMVoidTypeKind) {
          ++slot;
        }
        note_line(instruction, lines, lines_file);
      }
      any_lines = any_lines || lines.known();
    }
    if (!any_lines) f.lines.clear();
    std::sort(numbers_.begin(), numbers_.end());
    for (size_t v = 0; v < blocks_.size(); ++v) {
      const LLVMValueRef terminator = llvm_.LLVMGetBasicBlockTerminator(blocks_[v]);
      if (terminator == nullptr) continue;
      const unsigned successors = llvm_.LLVMGetNumSuccessors(terminator);
      for (unsigned i = 0; i < successors; ++i) {
        const LLVMBasicBlockRef to = llvm_.LLVMGetSuccessor(terminator, i);
        const auto found = std::lower_bound(numbers_.begin(), numbers_.end(),
                                            std::pair<LLVMBasicBlockRef, uint16_t>(to, 0));
        // LLVM keeps every successor inside its function; nothing else is an arc.
        if (found == numbers_.end() || found->first != to) continue;
        f.graph.arcs.push_back({static_cast<uint16_t>(v + 1), found->second});
      }
    }
    f.location = function_location(function);
    sink.function(std::move(f));
  }

 private:
  std::string_view slot_name(uint32_t slot) {
    char text[16] = {'%'};
    const auto end = std::to_chars(text + 1, text + sizeof text, slot).ptr;
    return names_->intern(std::string_view(text, static_cast<size_t>(end - text)));
  }

  // The file of a scope of code (a function, a lexical block), or nullptr.
  LLVMMetadataRef file_of(LLVMMetadataRef scope) {
    if (scope == last_scope_) return last_scope_file_;
    LLVMMetadataRef file = nullptr;
    if (is(llvm_, scope, LLVMDISubprogramMetadataKind) ||
        is(llvm_, scope, LLVMDILexicalBlockMetadataKind) ||
        is(llvm_, scope, LLVMDILexicalBlockFileMetadataKind)) {
      file = llvm_.LLVMDIScopeGetFile(scope);
      if (!is(llvm_, file, LLVMDIFileMetadataKind)) file = nullptr;
    }
    last_scope_ = scope;
    last_scope_file_ = file;
    return file;
  }

  std::string_view file_name(LLVMMetadataRef file) {
    if (file == nullptr) return {};
    if (file != last_file_) {
      unsigned length = 0;
      const char* name = llvm_.LLVMDIFileGetFilename(file, &length);
      last_file_ = file;
      last_file_name_ =
          names_->intern(name == nullptr ? std::string_view() : std::string_view(name, length));
    }
    return last_file_name_;
  }

  // Widens the block's lines by the instruction's, if it has a line in the
  // block's file; the first located instruction chooses the file.
  void note_line(LLVMValueRef instruction, SourceLines& lines, const void*& lines_file) {
    LLVMMetadataRef location = llvm_.LLVMInstructionGetDebugLoc(instruction);
    if (!is(llvm_, location, LLVMDILocationMetadataKind)) return;
    // Code inlined into this function counts at the line of the call.
    for (int depth = 0; depth < kMostInlinedCalls; ++depth) {
      LLVMMetadataRef call = llvm_.LLVMDILocationGetInlinedAt(location);
      if (!is(llvm_, call, LLVMDILocationMetadataKind)) break;
      location = call;
    }
    const unsigned line = llvm_.LLVMDILocationGetLine(location);
    if (line == 0) return;
    LLVMMetadataRef file = file_of(llvm_.LLVMDILocationGetScope(location));
    if (!lines.known()) {
      lines_file = file;
      lines.file = file_name(file);
      lines.first = lines.last = line;
      return;
    }
    if (file != lines_file) return;
    lines.first = std::min(lines.first, line);
    lines.last = std::max(lines.last, line);
  }

  SourceLines function_location(LLVMValueRef function) {
    LLVMMetadataRef subprogram = llvm_.LLVMGetSubprogram(function);
    if (!is(llvm_, subprogram, LLVMDISubprogramMetadataKind)) return {};
    SourceLines location;
    location.first = location.last = llvm_.LLVMDISubprogramGetLine(subprogram);
    if (location.known()) location.file = file_name(file_of(subprogram));
    return location;
  }

  const LlvmLibrary& llvm_;
  std::shared_ptr<NameTable> names_;
  std::vector<LLVMBasicBlockRef> blocks_;
  std::vector<std::pair<LLVMBasicBlockRef, uint16_t>> numbers_;  // sorted by block to find one
  LLVMMetadataRef last_scope_ = nullptr, last_scope_file_ = nullptr, last_file_ = nullptr;
  std::string_view last_file_name_;
};

// The slots that unnamed globals, aliases and ifuncs take before the first
// function, as LLVM numbers them when it prints the module.
uint32_t global_slots(const LlvmLibrary& llvm, LLVMModuleRef module) {
  uint32_t slots = 0;
  const auto count_unnamed = [&](LLVMValueRef first, LLVMValueRef (*next)(LLVMValueRef)) {
    for (LLVMValueRef value = first; value != nullptr; value = next(value)) {
      if (value_name(llvm, value).empty()) ++slots;
    }
  };
  count_unnamed(llvm.LLVMGetFirstGlobal(module), llvm.LLVMGetNextGlobal);
  count_unnamed(llvm.LLVMGetFirstGlobalAlias(module), llvm.LLVMGetNextGlobalAlias);
  count_unnamed(llvm.LLVMGetFirstGlobalIFunc(module), llvm.LLVMGetNextGlobalIFunc);
  return slots;
}

}  // namespace

void read_llvm_ir(std::string_view bytes, FunctionSink& sink) {
  const LlvmLibrary& llvm = llvm_library();
  const Context context(llvm);
  Module module(llvm);
  parse(llvm, context, bytes, module);
  FunctionReader reader(llvm, std::make_shared<NameTable>());
  std::optional<uint32_t> next_unnamed;  // the slot of the next function without a name
  for (LLVMValueRef function = llvm.LLVMGetFirstFunction(module.module); function != nullptr;
       function = llvm.LLVMGetNextFunction(function)) {
    const std::string_view raw = value_name(llvm, function);
    // Declarations take slots too.
    std::optional<uint32_t> slot;
    if (raw.empty()) {
      if (!next_unnamed) next_unnamed = global_slots(llvm, module.module);
      slot = (*next_unnamed)++;
    }
    if (llvm.LLVMIsDeclaration(function) != 0) continue;
    reader.read(function, slot ? "@" + std::to_string(*slot) : demangled(raw), sink);
  }
}
