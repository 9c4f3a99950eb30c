// The control-flow fixtures compiled anew by this machine's clang, and the
// functions a reader hands on, written compactly, for tests of the readers.
#pragma once

#include <string>
#include <vector>

#include "io/function_graph.h"

/// Keeps every function and failure a reader hands on.
struct CollectedFunctions : FunctionSink {
  void function(FunctionGraph&& f) override { functions.push_back(std::move(f)); }
  void function_failed(std::string_view name, const InputError& why) override {
    failures.push_back(std::string(name) + ": " + why.what());
  }
  std::vector<FunctionGraph> functions;
  std::vector<std::string> failures;
};

/// "a>b,c; b>c; c>": every block in vertex order with its successors in order.
std::string shape_of(const FunctionGraph& f);

/// Whether clang, clang++ and opt are on the PATH.
bool have_llvm_tools();

/// A scratch directory holding functions.c and overloads.cpp, removed with it.
class CompiledModules {
 public:
  CompiledModules();
  CompiledModules(const CompiledModules&) = delete;
  CompiledModules& operator=(const CompiledModules&) = delete;
  ~CompiledModules();

  /// The module that clang (clang++ for a .cpp) makes of `source` with
  /// `flags`, as text for `form` ".ll" or as bitcode for ".bc". Throws
  /// std::runtime_error when the compiler fails.
  std::string compiled(const std::string& source, const std::string& flags,
                       const std::string& form);

  /// The paths of the DOT files that opt -passes=dot-cfg writes for the
  /// textual module `ir`, one per function it does not skip.
  std::vector<std::string> dot_cfg(const std::string& ir);

 private:
  bool run(const std::string& command) const;
  std::string dir_;
  int outputs_ = 0;
};
