// The clang pass plugin (-fpass-plugin=, LLVM's new pass manager): at the
// start of the pipeline, at every optimisation level -O0 included, each
// function's flow graph with its block names and lines, read by the same code
// that reads LLVM IR files (llvm/module_reader.h, through LLVM's C library in
// the compiler's own process), and recorded in the object's section as a
// graph record, by module-level inline assembly.
#include <dlfcn.h>
#include <llvm/Config/llvm-config.h>
#include <llvm/IR/Module.h>
#include <llvm/IR/PassManager.h>
#include <llvm/Passes/PassBuilder.h>
#include <llvm/Passes/PassPlugin.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>

#include "io/graph_record.h"
#include "io/record_assembly.h"
#include "llvm/llvm_library.h"
#include "llvm/module_reader.h"

namespace {

// LLVM's C library as the compiler has it: this plugin is linked against
// LLVM 14's shared library, whose symbols carry its version, so that a
// clang of another version refuses to load it.
LlvmLibrary linked_library() {
  LlvmLibrary llvm;
#define ISOMORFISMO_LLVM_LINKED(name) llvm.name = &::name;
  ISOMORFISMO_LLVM_FUNCTIONS(ISOMORFISMO_LLVM_LINKED)
#undef ISOMORFISMO_LLVM_LINKED
  return llvm;
}

// Each function as it is read, into the unit's payload.
class Recorder : public FunctionSink {
 public:
  explicit Recorder(GraphRecordWriter& writer) : writer_(writer) {}
  void function(FunctionGraph&& f) override { writer_.add(f); }
  // Too large a function is recorded by its size, for the reader to say.
  void function_failed(std::string_view name, const InputError& /*why*/) override {
    FunctionGraph f;
    f.name = name;
    f.graph.vertex_count = kMaxVertices + 1;
    writer_.add(f);
  }

 private:
  GraphRecordWriter& writer_;
};

class RecordPass : public llvm::PassInfoMixin<RecordPass> {
 public:
  llvm::PreservedAnalyses run(llvm::Module& module, llvm::ModuleAnalysisManager& /*analyses*/) {
    char here[4096];
    const std::string directory = getcwd(here, sizeof here) != nullptr ? here : "";
    const std::string& source = module.getSourceFileName();
    GraphRecordWriter writer({"clang " LLVM_VERSION_STRING, "pipeline-start", directory, source});
    Recorder recorder(writer);
    read_llvm_module(linked_library(), llvm::wrap(&module), recorder);
    module.appendModuleInlineAsm(record_section_assembly(writer.finish()));
    // Module-level assembly is no part of what an analysis computes.
    return llvm::PreservedAnalyses::all();
  }
  // Run also where the pipeline skips what it may (optnone at -O0).
  static bool isRequired() { return true; }
};

// Whether the compiler runs the LLVM this plugin is linked against: a clang
// of another version would hand the plugin objects of another layout, and
// the plugin interface's own version is the same across LLVM's versions.
// The compiler's LLVM is the one its own code finds a C function in; a
// build for a test pretends it is another, to see the plugin refused.
bool runs_in_its_own_llvm(std::string& other) {
  const void* theirs = dlsym(RTLD_DEFAULT, "LLVMGetFirstFunction");
  const void* ours = reinterpret_cast<const void*>(&::LLVMGetFirstFunction);
#ifdef ISOMORFISMO_CLANG_PRETEND_OTHER_LLVM
  ours = nullptr;
#endif
  if (theirs == ours) return true;
  Dl_info where{};
  other = theirs != nullptr && dladdr(theirs, &where) != 0 && where.dli_fname != nullptr
              ? where.dli_fname
              : "no shared LLVM library";
  return false;
}

}  // namespace

extern "C" LLVM_ATTRIBUTE_WEAK llvm::PassPluginLibraryInfo llvmGetPassPluginInfo() {
  std::string other;
  if (!runs_in_its_own_llvm(other)) {
    std::fprintf(stderr,
                 "isomorfismo: error: this clang plugin was built for LLVM " LLVM_VERSION_STRING
                 ", and this compiler runs another (%s): build the plugin against the compiler "
                 "it is to run in\n",
                 other.c_str());
    // An interface version no clang knows, so that it refuses the plugin.
    return {0, "isomorfismo", "1.0.0", nullptr};
  }
  return {LLVM_PLUGIN_API_VERSION, "isomorfismo", "1.0.0", [](llvm::PassBuilder& builder) {
            builder.registerPipelineStartEPCallback(
                [](llvm::ModulePassManager& passes, llvm::OptimizationLevel) {
                  passes.addPass(RecordPass());
                });
          }};
}
