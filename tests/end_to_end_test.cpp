// End-to-end: the built executable against a table of inputs and their lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "memory/sanitizers.h"
#include "testkit/graph_input.h"
#include "testkit/program.h"

namespace {

struct LineCase {
  const char* input;
  const char* line;          // without the final line feed
  const char* warning = "";  // the line after "isomorfismo: warning: ", if any
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << '"' << c.input << '"'; }

class PrintedLine : public testing::TestWithParam<LineCase> {};

// Input that ends cleanly leaves standard error silent; input cut short is
// answered all the same, with one warning line that says where and why.
TEST_P(PrintedLine, MatchesExpected) {
  const ProgramResult result = run_program(GetParam().input);
  EXPECT_EQ(result.out, std::string(GetParam().line) + "\n");
  const std::string warning = GetParam().warning;
  EXPECT_EQ(result.err, warning.empty() ? "" : "isomorfismo: warning: " + warning + "\n");
  EXPECT_EQ(result.exit_status, 0);
}

// How the input is read: counts, pairs, where the arc list ends.
const LineCase kReading[] = {
    {"1", "C(G): (1)"},
    {"3", "C(G): (1)"},
    {"2 1 2", "C(G): 1(21)"},
    {"3 1 2 2 3", "C(G): 1(21(21))"},
    {"4 1 2 2 3 3 4 5", "C(G): 1(21(21(21)))",
     "line 1, column 15: the number 5 is the last, without a partner to make an arc with; it is "
     "dropped"},
    {"2 1 2 2", "C(G): 1(21)",
     "line 1, column 7: the number 2 is the last, without a partner to make an arc with; it is "
     "dropped"},
    {"3 1 2 x 2 3", "C(G): 1(21)",
     "line 1, column 7: found 'x' where a vertex number should be; the arc list ends there, and "
     "the rest of the input is not read"},
    {"3 1 2 2 3x 3 1", "C(G): 1(21(21))",
     "line 1, column 10: found 'x' where a vertex number should be; the arc list ends there, and "
     "the rest of the input is not read"},
    {"2 1.5 2", "C(G): (1)",
     "line 1, column 4: found '.' where the second number of the arc that begins with 1 should be; "
     "the arc list ends there, and the rest of the input is not read"},
    {"2 1 2 4294967296 1", "C(G): 1(21)",
     "line 1, column 7: found 4294967296, above 4294967295, where a vertex number should be; the "
     "arc list ends there, and the rest of the input is not read"},
    {"+3 +1 +2", "C(G): 1(21)"},
    {"3 1 2 2 x 9 9", "C(G): 1(21)",
     "line 1, column 9: found 'x' where the second number of the arc that begins with 2 should be; "
     "the arc list ends there, and the rest of the input is not read"},
    {"3 1 2 2 -", "C(G): 1(21)",
     "line 1, column 9: found '-' followed by the end of the input where the second number of the "
     "arc that begins with 2 should be; the arc list ends there, and the rest of the input is not "
     "read"},
    {"3 1 2 9", "C(G): 1(21)",
     "line 1, column 7: the number 9 is the last, without a partner to make an arc with; it is "
     "dropped"},
    {"2\n1\n2\n", "C(G): 1(21)"},
    {"3\t1\t2\r\n2\t3\r\n", "C(G): 1(21(21))"},
    {"3 1\n 2 2\v3\f", "C(G): 1(21(21))"},
    {"\n\n  3 1 2 2 3", "C(G): 1(21(21))"},
    {"00003 0001 0002 00000000000000000002 3", "C(G): 1(21(21))"},
};
INSTANTIATE_TEST_SUITE_P(Reading, PrintedLine, testing::ValuesIn(kReading));

// Part of the decomposition: the structures and how they nest.
const LineCase kStructures[] = {
    {"2 2 1", "C(G): 1"},
    {"2 1 2 2 1", "C(G): 1"},
    {"2 1 1 1 2", "C(G): 1"},
    {"4 1 2 3 4 4 3", "C(G): 1(21)"},
    {"2 1 2 1 2", "C(G): 1"},
    {"3 1 2 1 3 2 3", "C(G): 1(3(1)(1))"},
    {"3 1 3 1 2 2 3", "C(G): 1(3(1)(1))"},
    {"4 1 2 1 3 2 4 3 4", "C(G): 1(6(1)(1)(1))"},
    {"4 1 2 2 3 3 2 2 4", "C(G): 1(21(4(1)(1)))"},
    {"4 1 2 2 4 2 3 3 2", "C(G): 1(21(4(1)(1)))"},
    {"5 1 2 1 3 1 4 2 5 3 5 4 5", "C(G): 1(7(1)(1)(1)(1))"},
    {"6 1 2 1 3 1 4 1 5 2 6 3 6 4 6 5 6", "C(G): 1(8(1)(1)(1)(1)(1))"},
    {"6 1 2 2 3 2 4 3 5 4 5 5 6", "C(G): 1(21(6(1)(1)(1(21))))"},
    {"7 1 2 2 3 2 7 3 4 3 5 4 6 5 6 6 2", "C(G): 1(21(4(1(6(1)(1)(1)))(1)))"},
    {"5 1 2 2 3 2 5 3 4 4 5", "C(G): 1(21(3(1(21))(1)))"},
    {"5 1 2 1 3 2 4 3 5 5 4", "C(G): 1(6(1)(1(21))(1))"},
    {"5 1 3 1 2 2 4 3 5 5 4", "C(G): 1(6(1)(1(21))(1))"},
    {"6 1 2 1 3 1 4 2 5 3 6 6 5 4 5", "C(G): 1(7(1)(1)(1(21))(1))"},
    {"9 1 2 1 3 1 4 1 5 1 6 1 7 2 8 3 8 4 8 5 8 6 8 7 8 8 9",
     "C(G): 1(10(1)(1)(1)(1)(1)(1)(1(21)))"},
    {"7 1 2 2 3 3 4 3 5 4 6 5 6 6 2 2 7", "C(G): 1(21(4(1(6(1)(1)(1)))(1)))"},
    {"8 1 2 2 3 2 4 3 5 4 5 5 6 6 7 7 6 6 8", "C(G): 1(21(6(1)(1)(1(21(4(1)(1))))))"},
    {"4 1 2 1 3 1 4 2 3", "C(G): 1"},
    {"4 1 2 2 3 3 2 3 4", "C(G): 1(21(5(1)(1)))"},
    {"4 1 2 2 3 3 4 3 2", "C(G): 1(21(5(1)(1)))"},
    {"6 1 2 2 3 3 2 3 4 4 5 5 4 5 6", "C(G): 1(21(5(1)(1(5(1)(1)))))"},
    // 4 has 33 predecessors, a list long enough to put a removal off, and
    // the run ends with the removal of 2 still owed: no leak.
    {"4 1 2 2 4"
     " 3 4 3 4 3 4 3 4 3 4 3 4 3 4 3 4 3 4 3 4 3 4 3 4 3 4 3 4 3 4 3 4"
     " 3 4 3 4 3 4 3 4 3 4 3 4 3 4 3 4 3 4 3 4 3 4 3 4 3 4 3 4 3 4 3 4",
     "C(G): 1(21)"},
};
INSTANTIATE_TEST_SUITE_P(Structures, PrintedLine, testing::ValuesIn(kStructures));

// Invalid input: nothing on standard output, one line on standard error, status 1.
struct RejectCase {
  const char* input;
  const char* message;  // the whole line after "isomorfismo: error: "
};

void PrintTo(const RejectCase& c, std::ostream* os) { *os << '"' << c.input << '"'; }

class Rejected : public testing::TestWithParam<RejectCase> {};

TEST_P(Rejected, WithOneLineAndStatusOne) {
  const ProgramResult result = run_program(GetParam().input);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, std::string("isomorfismo: error: ") + GetParam().message + "\n");
  EXPECT_EQ(result.exit_status, 1);
}

const RejectCase kRejected[] = {
    {"", "the input is empty; expected the vertex count"},
    {" \n\t\r\n", "the input holds only white space; expected the vertex count"},
    {"x 1 2", "line 1, column 1: expected the vertex count, found 'x'"},
    {"\n  .5", "line 2, column 3: expected the vertex count, found '.'"},
    {"-",
     "line 1, column 1: expected the vertex count, found '-' followed by the end of the input"},
    {"- 3", "line 1, column 1: expected the vertex count, found '-' followed by byte 0x20"},
    {"4294967296",
     "line 1, column 1: the vertex count 4294967296 is above 4294967295; at most 65535 vertices "
     "are supported"},
    {"0 1 1", "line 1, column 1: the vertex count is 0; a graph needs at least one vertex"},
    {"65536",
     "line 1, column 1: the vertex count 65536 is above the limit of 65535 "
     "vertices (vertex and finishing numbers are 16-bit)"},
    {"-1",
     "line 1, column 1: the vertex count -1 (4294967295) is above the limit of 65535 "
     "vertices (vertex and finishing numbers are 16-bit)"},
    {"3 1 4", "line 1, column 3: the arc 1 4 names vertex 4, outside 1..3"},
    {"3 0 1", "line 1, column 3: the arc 0 1 names vertex 0, outside 1..3"},
    {"3 1 2 -0 1", "line 1, column 7: the arc -0 1 names vertex -0 (0), outside 1..3"},
    {"3 1 2\n2 -1", "line 2, column 1: the arc 2 -1 names vertex -1 (4294967295), outside 1..3"},
    // A first line of two numbers reads like an arc: the message says what it is.
    {"1 2\n2 3\n",
     "line 1, column 3: the arc 2 2 names vertex 2, outside 1..1 (the first number of the "
     "input, 1, is the vertex count; the arcs follow it)"},
};
INSTANTIATE_TEST_SUITE_P(Input, Rejected, testing::ValuesIn(kRejected));

TEST(Output, FailedWriteExitsOneWithMessage) {
  for (const StdoutTarget target : {StdoutTarget::kDevFull, StdoutTarget::kClosed}) {
    const ProgramResult result = run_program("3 1 2 2 3", {}, target);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err.rfind("isomorfismo: error: cannot write standard output: ", 0), 0u)
        << result.err;
  }
}

// A write that fails halfway leaves what was written before it: a file-size
// limit makes the write fail, as a full disk would, and does not kill.
TEST(Output, WriteCutShortByAFileSizeLimitKeepsWhatWasWritten) {
  constexpr int kChain = 20000;
  Launch launch;
  launch.input = graph_input(kChain, path_arcs(kChain));
  launch.file_size_bytes = 4096;
  const ProgramResult result = run_program(launch);
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err, "isomorfismo: error: cannot write standard output: File too large\n");
  std::string written = "C(G): ";
  while (written.size() < 4096) written += "1(2";
  written.resize(4096);
  EXPECT_EQ(result.out, written);
}

// 65535 vertices and `count` arcs between endpoints from a fixed sequence,
// none of them into vertex 1.
std::string arcs_from_a_fixed_sequence(int count, uint32_t seed) {
  EdgeList arcs;
  arcs.reserve(static_cast<size_t>(count));
  uint32_t x = seed;
  for (int i = 0; i < count; ++i) {
    x = x * 1103515245u + 12345u;
    arcs.emplace_back(x % 65535 + 1, (x >> 16) % 65534 + 2);
  }
  return graph_input(65535, arcs);
}

TEST(Memory, RunningOutExitsOneWithMessage) {
  if (kSanitized) GTEST_SKIP() << "the address sanitizer needs more address space than the limit";
  // Four million arcs need well over the 96 MiB of address space allowed.
  const std::string input = arcs_from_a_fixed_sequence(4'000'000, 12345);
  const ProgramResult result = run_program(input, {}, StdoutTarget::kCapture, 96 * 1024);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "isomorfismo: error: out of memory\n");
  EXPECT_EQ(result.exit_status, 1);
}

TEST(Memory, LongChainFitsUnderAModestLimit) {
  if (kSanitized) GTEST_SKIP() << "the address sanitizer needs more address space than the limit";
  // A chain of 60000 statements needs far less than 80 MiB; the memory set
  // aside for speed must not take what the graph needs under a limit.
  constexpr int kChain = 60000;
  const std::string input = graph_input(kChain, path_arcs(kChain));
  const ProgramResult result = run_program(input, {}, StdoutTarget::kCapture, 80 * 1000);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_status, 0);
  std::string expected = "C(G): ";
  for (int v = 1; v < kChain; ++v) expected += "1(2";
  expected += "1" + std::string(kChain - 1, ')') + "\n";
  EXPECT_EQ(result.out, expected);
}

TEST(Memory, MillionArcGraphFitsUnderAModestLimit) {
  if (kSanitized) GTEST_SKIP() << "the address sanitizer needs more address space than the limit";
  // A million random arcs need about 54 MiB of address space: 24 bytes an
  // arc for its two entries, each knowing where the other lies. Under a
  // limit nothing may be set aside ahead for speed (the heap in one step,
  // room for the arcs as large as the input file, for the texts): what fits
  // must still fit.
  const std::string input = arcs_from_a_fixed_sequence(1'000'000, 54321);
  const ProgramResult result = run_program(input, {}, StdoutTarget::kCapture, 56 * 1024);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out.rfind("C(G): ", 0), 0u);
}

// Only the exact first argument selects an option; anything else runs on the
// graph as if there were no arguments.
enum class Answer { kUsage, kVersion, kRun };

struct ArgumentCase {
  std::vector<std::string> args;
  Answer answer;
};

void PrintTo(const ArgumentCase& c, std::ostream* os) {
  for (const std::string& arg : c.args) *os << '"' << arg << "\" ";
}

class FirstArgument : public testing::TestWithParam<ArgumentCase> {};

TEST_P(FirstArgument, SelectsUsageVersionOrRun) {
  // A run rejects this input, so an option that read it would fail.
  const std::string input = GetParam().answer == Answer::kRun ? "2 1 2" : "";
  const ProgramResult result = run_program(input, GetParam().args);
  // Arguments that a run ignores are named as ignored, before the graph is read.
  EXPECT_EQ(result.err, GetParam().answer == Answer::kRun
                            ? "isomorfismo: warning: ignoring the arguments: the graph is read "
                              "from standard input (isomorfismo-cfg FILE reads files)\n"
                            : "");
  EXPECT_EQ(result.exit_status, 0);
  switch (GetParam().answer) {
    case Answer::kUsage:
      EXPECT_EQ(result.out.rfind("usage: isomorfismo < GRAPH\n", 0), 0u) << result.out;
      EXPECT_NE(result.out.find("vertex count"), std::string::npos) << result.out;
      EXPECT_NE(result.out.find("man isomorfismo\n"), std::string::npos) << result.out;
      EXPECT_NE(result.out.find("isomorfismo-cfg"), std::string::npos) << result.out;
      EXPECT_EQ(result.out, run_program("", {"--help"}).out);
      break;
    case Answer::kVersion:
      EXPECT_EQ(result.out, "isomorfismo " ISOMORFISMO_VERSION "\n");
      break;
    case Answer::kRun:
      EXPECT_EQ(result.out, "C(G): 1(21)\n");
      break;
  }
}

const ArgumentCase kArguments[] = {
    {{"--help"}, Answer::kUsage},
    {{"-h"}, Answer::kUsage},
    {{"--help", "--version"}, Answer::kUsage},
    {{"-h", "extra"}, Answer::kUsage},
    {{"--version"}, Answer::kVersion},
    {{"--version", "--help"}, Answer::kVersion},
    {{"--frobnicate"}, Answer::kRun},
    {{"extra", "--help"}, Answer::kRun},
    {{"--HELP"}, Answer::kRun},
    {{"--help=yes"}, Answer::kRun},
    {{"-help"}, Answer::kRun},
    {{"-v"}, Answer::kRun},
    {{"--versions"}, Answer::kRun},
    {{"-"}, Answer::kRun},
    {{""}, Answer::kRun},
};
INSTANTIATE_TEST_SUITE_P(Options, FirstArgument, testing::ValuesIn(kArguments));

TEST(OptionOutput, FailedWriteExitsOneWithMessage) {
  for (const char* option : {"--help", "-h", "--version"}) {
    for (const StdoutTarget target : {StdoutTarget::kDevFull, StdoutTarget::kClosed}) {
      const ProgramResult result = run_program("", {option}, target);
      EXPECT_EQ(result.exit_status, 1) << option;
      EXPECT_EQ(result.err.rfind("isomorfismo: error: cannot write standard output: ", 0), 0u)
          << option << ": " << result.err;
      EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << option << ": " << result.err;
    }
  }
}

TEST(Scale, LongestPathNumbersAndPrintsEveryVertex) {
  constexpr int kVertices = 65535;
  const std::string input = graph_input(kVertices, path_arcs(kVertices));
  std::string expected = "C(G): 1";
  for (int v = 1; v < kVertices; ++v) expected += "(21";
  expected += std::string(kVertices - 1, ')') + "\n";
  const ProgramResult result = run_program(input);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_TRUE(result.out == expected) << result.out.substr(0, 200);
}

}  // namespace

namespace {

// The shipped examples are the README's first command; each carries its line.
TEST(Examples, PrintTheirExpectedLines) {
  int checked = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(ISOMORFISMO_SOURCE_DIR "/examples")) {
    if (entry.path().extension() != ".graph") continue;
    std::filesystem::path expected = entry.path();
    expected.replace_extension(".expected");
    const ProgramResult result = run_program(file_text(entry.path()));
    EXPECT_EQ(result.out, file_text(expected)) << entry.path();
    EXPECT_EQ(result.exit_status, 0) << entry.path();
    ++checked;
  }
  EXPECT_GE(checked, 7);
}

}  // namespace
