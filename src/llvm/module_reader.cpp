#include "llvm/module_reader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "io/demangle.h"

namespace {

std::string_view value_name(const LlvmLibrary& llvm, LLVMValueRef value) {
  size_t length = 0;
  const char* name = llvm.LLVMGetValueName2(value, &length);
  return name == nullptr ? std::string_view() : std::string_view(name, length);
}

bool is(const LlvmLibrary& llvm, LLVMMetadataRef metadata, LLVMMetadataKind kind) {
  return metadata != nullptr && llvm.LLVMGetMetadataKind(metadata) == kind;
}

std::string_view file_directory(const LlvmLibrary& llvm, LLVMMetadataRef file) {
  unsigned length = 0;
  const char* directory = llvm.LLVMDIFileGetDirectory(file, &length);
  return directory == nullptr ? std::string_view() : std::string_view(directory, length);
}

// The directories the module's units were compiled in, from which their
// files are named.
std::vector<std::string> unit_directories(const LlvmLibrary& llvm, LLVMModuleRef module) {
  std::vector<std::string> directories;
  const unsigned count = llvm.LLVMGetNamedMetadataNumOperands(module, "llvm.dbg.cu");
  std::vector<LLVMValueRef> units(count);
  if (count != 0) llvm.LLVMGetNamedMetadataOperands(module, "llvm.dbg.cu", units.data());
  for (LLVMValueRef unit : units) {
    const LLVMMetadataRef metadata = llvm.LLVMValueAsMetadata(unit);
    if (!is(llvm, metadata, LLVMDICompileUnitMetadataKind)) continue;
    const LLVMMetadataRef file = llvm.LLVMDIScopeGetFile(metadata);
    if (is(llvm, file, LLVMDIFileMetadataKind)) {
      directories.emplace_back(file_directory(llvm, file));
    }
  }
  return directories;
}

// Inlined code is rarely nested more than a few dozen calls deep; a chain
// longer than this, which only a cycle in malformed metadata makes, stops.
constexpr int kMostInlinedCalls = 256;

// Reads one function after another, reusing its buffers.
class FunctionReader {
 public:
  FunctionReader(const LlvmLibrary& llvm, std::shared_ptr<NameTable> names,
                 std::vector<std::string> unit_directories)
      : llvm_(llvm), names_(std::move(names)), unit_directories_(std::move(unit_directories)) {}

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

  // A file's name as the unit's compile directory sees it: clang names a
  // file from another directory when that shortens it (a source outside the
  // build directory: "src/a.c" in "/home/x" for a unit compiled in
  // "/home/x/build"), and the name alone would then point into the wrong one.
  std::string_view file_name(LLVMMetadataRef file) {
    if (file == nullptr) return {};
    if (file != last_file_) {
      unsigned length = 0;
      const char* text = llvm_.LLVMDIFileGetFilename(file, &length);
      const std::string_view name =
          text == nullptr ? std::string_view() : std::string_view(text, length);
      const std::string_view directory = file_directory(llvm_, file);
      const bool elsewhere = !name.empty() && name.front() != '/' && !directory.empty() &&
                             std::find(unit_directories_.begin(), unit_directories_.end(),
                                       directory) == unit_directories_.end();
      last_file_ = file;
      last_file_name_ = elsewhere ? names_->intern(std::string(directory) + "/" + std::string(name))
                                  : names_->intern(name);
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
  std::vector<std::string> unit_directories_;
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

void read_llvm_module(const LlvmLibrary& llvm, LLVMModuleRef module, FunctionSink& sink) {
  FunctionReader reader(llvm, std::make_shared<NameTable>(), unit_directories(llvm, module));
  std::optional<uint32_t> next_unnamed;  // the slot of the next function without a name
  for (LLVMValueRef function = llvm.LLVMGetFirstFunction(module); function != nullptr;
       function = llvm.LLVMGetNextFunction(function)) {
    const std::string_view raw = value_name(llvm, function);
    // Declarations take slots too.
    std::optional<uint32_t> slot;
    if (raw.empty()) {
      if (!next_unnamed) next_unnamed = global_slots(llvm, module);
      slot = (*next_unnamed)++;
    }
    if (llvm.LLVMIsDeclaration(function) != 0) continue;
    reader.read(function, slot ? "@" + std::to_string(*slot) : demangled(raw), sink);
  }
}
