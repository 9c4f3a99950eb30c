// The two routes from LLVM to a flow graph agree: the IR reader on a module
// that this machine's clang makes of the fixtures, and the DOT reader on the
// files that opt -passes=dot-cfg writes for the same module.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "graphviz/dot_reader.h"
#include "llvm/ir_reader.h"
#include "testkit/compiled_modules.h"
#include "testkit/program.h"

namespace {

std::map<std::string, std::string> shapes(const CollectedFunctions& c) {
  std::map<std::string, std::string> by_name;
  for (const FunctionGraph& f : c.functions) by_name[std::string(f.name)] = shape_of(f);
  return by_name;
}

// Block names, the numbering and every successor in order, for each fixture
// with and without debug information and block names, from text and bitcode.
TEST(LlvmRoutes, IrGivesTheGraphsOfOptsDotDumps) {
  if (!have_llvm_tools()) GTEST_SKIP() << "no clang or opt";
  CompiledModules modules;
  for (const std::string source : {"functions.c", "overloads.cpp"}) {
    for (const std::string extra : {"", "-g", "-fno-discard-value-names"}) {
      SCOPED_TRACE(source + " " + extra);
      const std::string flags = "-O0 -Xclang -disable-O0-optnone " + extra;
      const std::string text = modules.compiled(source, flags, ".ll");
      CollectedFunctions dot;
      for (const std::string& file : modules.dot_cfg(text)) read_dot(file_text(file), {}, dot);
      EXPECT_EQ(dot.failures, std::vector<std::string>{});
      EXPECT_EQ(dot.functions.size(), source == "functions.c" ? 15u : 6u);
      for (const std::string form : {".ll", ".bc"}) {
        CollectedFunctions ir;
        read_llvm_ir(form == ".ll" ? text : modules.compiled(source, flags, form), ir);
        EXPECT_EQ(shapes(ir), shapes(dot)) << form;
      }
    }
  }
}

}  // namespace
