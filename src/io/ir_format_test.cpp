// Unit tests of telling LLVM IR from the other inputs by its first bytes.
#include "io/ir_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(LlvmIrFormat, KnowsIrByItsMagicOrItsFirstToken) {
  // The bitcode rows carry the s suffix because they hold NUL bytes, at which a plain literal
  // would be cut when converted to std::string.
  const std::string ir[] = {
      "; ModuleID = 'functions.c'\nsource_filename = \"functions.c\"\n",
      "; ModuleID = 'empty'",
      "source_filename = \"a.c\"",
      "\n\ttarget triple = \"x86_64-pc-linux-gnu\"\n",
      "; hand-written\n;\n\ndefine void @f() {\n  ret void\n}\n",
      "declare i32 @g()\n",
      "attributes #0 = { noinline }\n",
      "module asm \"nop\"\n",
      "@x = global i32 0\n",
      "%pair = type { i32, i32 }\n",
      "!0 = !{}\n",
      "$f = comdat any\n",
      "BC\xC0\xDE\x35\x14\x00\x00"s,
      "\xDE\xC0\x17\x0B\x00\x00\x00\x00"s,
  };
  for (const std::string& bytes : ir) EXPECT_TRUE(is_llvm_ir(bytes)) << bytes;
  // Near misses: "defined" and "targets" run on past a keyword, "define" has no white space after
  // it, the cut magics are one byte short, and a byte-order mark is not skipped, so the define
  // behind it goes unseen.
  const std::string others[] = {
      "",
      " \n\t",
      "4\n1 2\n2 3\n",
      "digraph \"CFG for 'f' function\" {\n}\n",
      "/* a DOT graph */ graph g { a -- b }",
      "; only a comment",
      "; a comment\n4 1 2\n",
      "defined 1 2",
      "targets",
      "define",
      "BC\xC0",
      "\xDE\xC0\x17",
      "\xEF\xBB\xBF"
      "define void @f()",
  };
  for (const std::string& bytes : others) EXPECT_FALSE(is_llvm_ir(bytes)) << bytes;
}

}  // namespace
