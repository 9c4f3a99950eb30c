// Unit tests of the LLVM IR reader: the fixtures compiled anew by this
// machine's clang, read as text and as bitcode; source lines; numbering;
// successor order; the block limit; errors.
#include "llvm/ir_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "io/ir_format.h"
#include "testkit/compiled_modules.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

CollectedFunctions read_ir(const std::string& bytes) {
  CollectedFunctions c;
  read_llvm_ir(bytes, c);
  return c;
}

std::map<std::string, std::string> shapes(const CollectedFunctions& c) {
  std::map<std::string, std::string> by_name;
  for (const FunctionGraph& f : c.functions) by_name[std::string(f.name)] = shape_of(f);
  return by_name;
}

// The whole value: the shape, then every block's lines and the function's place.
std::vector<std::string> everything(const CollectedFunctions& c) {
  std::vector<std::string> all;
  for (const FunctionGraph& f : c.functions) {
    std::string text = std::string(f.name) + " at " + std::string(f.location.file) + ":" +
                       std::to_string(f.location.first) + ": " + shape_of(f) + " |";
    for (const SourceLines& l : f.lines) {
      text +=
          " " + std::string(l.file) + ":" + std::to_string(l.first) + "-" + std::to_string(l.last);
    }
    all.push_back(text);
  }
  return all;
}

constexpr char kSameAsDot[] = "-O0 -Xclang -disable-O0-optnone";

// Each fixture, with and without debug information and block names: text
// and bitcode give the same functions in the same order, lines included.
TEST(LlvmIrReader, TextAndBitcodeGiveTheSameFunctions) {
  if (!have_llvm_tools()) GTEST_SKIP() << "no clang";
  CompiledModules modules;
  for (const std::string source : {"functions.c", "overloads.cpp"}) {
    for (const std::string extra : {"", "-g", "-fno-discard-value-names"}) {
      SCOPED_TRACE(source + " " + extra);
      const std::string flags = std::string(kSameAsDot) + " " + extra;
      const std::string text = modules.compiled(source, flags, ".ll");
      const std::string bitcode = modules.compiled(source, flags, ".bc");
      EXPECT_TRUE(is_llvm_ir(text));
      EXPECT_TRUE(is_llvm_ir(bitcode));
      const CollectedFunctions from_text = read_ir(text);
      EXPECT_EQ(from_text.failures, std::vector<std::string>{});
      EXPECT_EQ(from_text.functions.size(), source == "functions.c" ? 15u : 6u);
      EXPECT_EQ(everything(read_ir(bitcode)), everything(from_text));
    }
  }
}

TEST(LlvmIrReader, BlocksHaveTheirSourceLinesWithDebugInformationOnly) {
  if (!have_llvm_tools()) GTEST_SKIP() << "no clang";
  CompiledModules modules;
  const CollectedFunctions with = read_ir(modules.compiled("functions.c", "-g -O0", ".bc"));
  std::map<std::string, const FunctionGraph*> by_name;
  for (const FunctionGraph& f : with.functions) by_name[std::string(f.name)] = &f;
  struct Lines {
    std::string function, block;
    uint32_t first, last;
  };
  // As functions.c reads; a loop's back branch carries the line of its test.
  const Lines expected[] = {
      {"while_loop", "%1", 24, 26},        // the parameter, int s = 0, the jump to the test
      {"while_loop", "%4", 26, 26},        // while (n > 0)
      {"while_loop", "%7", 26, 28},        // s += n; n--; back to the test
      {"while_loop", "%13", 30, 30},       // return s;
      {"if_else", "%6", 18, 18},           // r = x - 1;
      {"if_else", "%9", 20, 20},           // r = x + 1;
      {"switch_case", "%9", 64, 65},       // default: r = -1; break;
      {"loop_break", "%10", 73, 73},       // break;
      {"infinite_loop", "%7", 128, 128},   // (*p)--;
      {"infinite_loop", "%15", 126, 126},  // for (;;), the loop's latch
  };
  for (const Lines& want : expected) {
    const FunctionGraph& f = *by_name.at(want.function);
    const auto block = std::find(f.blocks.begin(), f.blocks.end(), want.block);
    ASSERT_NE(block, f.blocks.end()) << want.function << " " << want.block;
    const SourceLines& got = f.lines.at(static_cast<size_t>(block - f.blocks.begin()));
    EXPECT_EQ(
        std::string(got.file) + ":" + std::to_string(got.first) + "-" + std::to_string(got.last),
        "functions.c:" + std::to_string(want.first) + "-" + std::to_string(want.last))
        << want.function << " " << want.block;
  }
  EXPECT_EQ(by_name.at("if_else")->location.file, "functions.c");
  EXPECT_EQ(by_name.at("if_else")->location.first, 15u);
  for (const FunctionGraph& f : read_ir(modules.compiled("functions.c", "-O0", ".bc")).functions) {
    EXPECT_TRUE(f.lines.empty()) << f.name;
    EXPECT_FALSE(f.location.known()) << f.name;
  }
}

// clang -O0 marks every function optnone, which opt's dot-cfg skips without
// a word; the reader reads them all, as the same graphs.
TEST(LlvmIrReader, ReadsOptnoneFunctions) {
  if (!have_llvm_tools()) GTEST_SKIP() << "no clang";
  CompiledModules modules;
  const std::string optnone = modules.compiled("functions.c", "-O0", ".ll");
  ASSERT_NE(optnone.find("optnone"), std::string::npos);
  EXPECT_EQ(shapes(read_ir(optnone)),
            shapes(read_ir(modules.compiled("functions.c", kSameAsDot, ".ll"))));
}

// Unnamed arguments, blocks and non-void instructions share one counter;
// named ones and void instructions take no number. LLVM's parser checks the
// numbers written here, so they are LLVM's own.
TEST(LlvmIrReader, NamesBlocksAsLlvmPrintsThem) {
  const CollectedFunctions c = read_ir(
      "@0 = global i32 0\n"
      "declare void @g()\n"
      "define i32 @numbered(i32 %named, i32 %0) {\n"
      "  %2 = add i32 %named, %0\n"
      "  call void @g()\n"
      "  store i32 %2, i32* @0\n"
      "  br label %loop\n"
      "loop:\n"
      "  %sum = add i32 %2, 1\n"
      "  %3 = icmp eq i32 %sum, 0\n"
      "  br i1 %3, label %loop, label %4\n"
      "4:\n"
      "  ret i32 %sum\n"
      "}\n"
      "define void @1() {\n"
      "  ret void\n"
      "}\n"
      "define void @_ZN3geo4areaEv() {\n"
      "entry:\n"
      "  ret void\n"
      "}\n");
  EXPECT_EQ(c.failures, std::vector<std::string>{});
  std::vector<std::string> all;
  for (const FunctionGraph& f : c.functions)
    all.push_back(std::string(f.name) + ": " + shape_of(f));
  EXPECT_EQ(all, (std::vector<std::string>{"numbered: %1>loop; loop>loop,%4; %4>", "@1: %0>",
                                           "geo::area(): entry>"}));
}

// clang names a file from a directory other than its unit's when that
// shortens the name (a source outside the build directory); the name is
// then read from that directory, and one in the unit's directory stays as
// the compiler was given it.
TEST(LlvmIrReader, NamesAFileFromItsOwnDirectory) {
  const CollectedFunctions c = read_ir(
      "define i32 @outside(i32 %x) !dbg !10 {\n"
      "  ret i32 %x, !dbg !13\n"
      "}\n"
      "define void @inside() !dbg !20 {\n"
      "  ret void, !dbg !22\n"
      "}\n"
      "!llvm.dbg.cu = !{!0}\n"
      "!llvm.module.flags = !{!3}\n"
      "!0 = distinct !DICompileUnit(language: DW_LANG_C99, file: !1, emissionKind: FullDebug)\n"
      "!1 = !DIFile(filename: \"/w/src/a.c\", directory: \"/w/build\")\n"
      "!3 = !{i32 2, !\"Debug Info Version\", i32 3}\n"
      "!10 = distinct !DISubprogram(name: \"outside\", scope: !11, file: !11, line: 4, type: !12, "
      "spFlags: DISPFlagDefinition, unit: !0)\n"
      "!11 = !DIFile(filename: \"src/a.c\", directory: \"/w\")\n"
      "!12 = !DISubroutineType(types: !{})\n"
      "!13 = !DILocation(line: 5, scope: !10)\n"
      "!20 = distinct !DISubprogram(name: \"inside\", scope: !21, file: !21, line: 7, type: !12, "
      "spFlags: DISPFlagDefinition, unit: !0)\n"
      "!21 = !DIFile(filename: \"gen/b.c\", directory: \"/w/build\")\n"
      "!22 = !DILocation(line: 8, scope: !20)\n");
  EXPECT_EQ(c.failures, std::vector<std::string>{});
  ASSERT_EQ(c.functions.size(), 2u);
  EXPECT_EQ(c.functions[0].location.file, "/w/src/a.c");
  EXPECT_EQ(c.functions[0].lines.at(0).file, "/w/src/a.c");
  EXPECT_EQ(c.functions[1].location.file, "gen/b.c");
}

// A switch's successors, the default first and then the cases as listed, are
// arcs in that order, past the 64 ports that a DOT dump tells apart, and
// repeated where two cases share a block.
TEST(LlvmIrReader, KeepsEverySuccessorOfASwitchInOrder) {
  constexpr int kCases = 70;
  std::string ir = "define i32 @dispatch(i32 %k) {\nentry:\n  switch i32 %k, label %other [";
  std::string expected = "entry>other";
  for (int i = 0; i < kCases; ++i) {
    const int to = kCases - 1 - i;  // listed in the reverse of block order
    ir += " i32 " + std::to_string(i) + ", label %c" + std::to_string(to);
    expected += ",c" + std::to_string(to);
  }
  ir += " i32 99, label %c0 ]\n";
  expected += ",c0";
  for (int i = 0; i < kCases; ++i) {
    ir += "c" + std::to_string(i) + ":\n  ret i32 " + std::to_string(i) + "\n";
    expected += "; c" + std::to_string(i) + ">";
  }
  ir += "other:\n  ret i32 -1\n}\n";
  expected += "; other>";
  const CollectedFunctions c = read_ir(ir);
  ASSERT_EQ(c.functions.size(), 1u);
  EXPECT_EQ(shape_of(c.functions[0]), expected);
}

// A function of 65535 blocks is read; one more is a failure of that function
// alone.
TEST(LlvmIrReader, AFunctionAboveTheBlockLimitFailsAlone) {
  std::string ir;
  for (const auto& [name, blocks] : {std::pair{"fits", 65535}, {"big", 65536}}) {
    ir += std::string("define void @") + name + "() {\n";
    for (int b = 1; b < blocks; ++b)
      ir += "b" + std::to_string(b) + ":\n  br label %b" + std::to_string(b + 1) + "\n";
    ir += "b" + std::to_string(blocks) + ":\n  ret void\n}\n";
  }
  const CollectedFunctions c = read_ir(ir);
  EXPECT_EQ(c.failures, std::vector<std::string>{
                            "big: function big has 65536 blocks, above the limit of 65535"});
  ASSERT_EQ(c.functions.size(), 1u);
  EXPECT_EQ(c.functions[0].graph.vertex_count, 65535u);
  EXPECT_EQ(c.functions[0].graph.arcs.size(), 65534u);
}

std::string thrown_by(const std::string& bytes) {
  try {
    read_ir(bytes);
  } catch (const InputError& e) {
    return e.what();
  }
  return "no error";
}

TEST(LlvmIrReader, AModuleLlvmCannotParseIsAnInputError) {
  const std::pair<std::string, std::string> cases[] = {
      {"define void @f() {\nentry:\n  br label %nowhere\n}\n",
       "line 3, column 12: use of undefined value '%nowhere'"},
      {"; ModuleID = 'x'\ndefine void @f() {\n  frobnicate\n}\n",
       "line 3, column 3: expected instruction opcode"},
      {"BC\xC0\xDE and then no bitcode", "Malformed block"},
  };
  for (const auto& [bytes, message] : cases) EXPECT_EQ(thrown_by(bytes), message) << bytes;
  if (!have_llvm_tools()) GTEST_SKIP() << "no clang";
  CompiledModules modules;
  const std::string bitcode = modules.compiled("functions.c", "-O0", ".bc");
  const std::string cut = thrown_by(bitcode.substr(0, bitcode.size() / 2));
  EXPECT_NE(cut, "no error");
  EXPECT_FALSE(cut.empty());
}

// A module with debug information that LLVM's verifier rejects makes LLVM's
// parser give up by its fatal-error path: an error, and the process goes on.
TEST(LlvmIrReader, AModuleLlvmsVerifierRejectsIsAnInputError) {
  if (!have_llvm_tools()) GTEST_SKIP() << "no clang";
  CompiledModules modules;
  std::string ir = modules.compiled("functions.c", "-g -O0", ".ll");
  // The entry block of straight_line branches to itself: no block may.
  const size_t body = ir.find("define dso_local i32 @straight_line");
  const size_t ret = ir.find("  ret i32", body);
  ASSERT_NE(ret, std::string::npos);
  ir.insert(ret, "  br label %2\n");
  {
#if defined(__SANITIZE_ADDRESS__)
    // What LLVM's frames held when it gave up is LLVM's to free, and never is.
    __lsan::ScopedDisabler llvm_leaks_what_it_held;
#endif
    EXPECT_EQ(thrown_by(ir), "LLVM gave up: Broken module found, compilation aborted!");
  }
  EXPECT_EQ(read_ir(modules.compiled("functions.c", "-g -O0", ".ll")).functions.size(), 15u);
}

}  // namespace
