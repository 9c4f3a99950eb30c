// End-to-end: the companion command on compilers' dumps, plain DOT and native
// input; its options, its errors and its JSON, read back by a JSON parser.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/program.h"

namespace {

const std::string kFixtures = ISOMORFISMO_SOURCE_DIR "/tests/fixtures/cfg/";

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// `text` with the file column taken off each line that begins with one of
// `files` and a colon: what several inputs print, as one input would.
std::string without_file_column(const std::string& text, const std::vector<std::string>& files) {
  std::string out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    for (const std::string& file : files) {
      if (line.rfind(file + ":", 0) == 0) {
        line.erase(0, file.size() + 1);
        break;
      }
    }
    out += line + "\n";
  }
  return out;
}

// The stored dumps give the stored lines: one per function, in file order.
TEST(Companion, FixtureDumpsGiveOneLinePerFunction) {
  for (const std::string dump : {"functions.c.cfg.dot", "overloads.cpp.cfg.dot"}) {
    const ProgramResult r = run_companion({kFixtures + dump});
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_status, 0);
    const std::string expected = dump.substr(0, dump.size() - 4) + ".expected";
    EXPECT_EQ(r.out, file_text(kFixtures + expected)) << dump;
  }
  // Several files: each line names its file, then the function.
  const std::vector<std::string> dumps = dot_files(kFixtures + "llvm");
  const ProgramResult r = run_companion(dumps);
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.out.rfind(dumps[0] + ":", 0), 0u) << r.out.substr(0, 200);
  EXPECT_EQ(without_file_column(r.out, dumps), file_text(kFixtures + "llvm.expected"));
}

// A directory stands for every dump under it, in the order of their paths.
TEST(Companion, ADirectoryIsEveryDumpUnderIt) {
  std::vector<std::string> dumps = dot_files(kFixtures + "llvm");
  dumps.insert(dumps.end(), {kFixtures + "llvm/functions.ll", kFixtures + "llvm/overloads.ll"});
  const ProgramResult directory = run_companion({kFixtures + "llvm"});
  EXPECT_EQ(directory.exit_status, 0) << directory.err;
  EXPECT_EQ(directory.out, run_companion(dumps).out);
}

// What the import makes of each function, given to isomorfismo, prints the
// companion's expression: the import and the decomposition agree.
void expect_each_function_agrees_with_isomorfismo(const std::vector<std::string>& args,
                                                  bool all_read = true) {
  std::vector<std::string> all = {"--json", "--emit-native"};
  all.insert(all.end(), args.begin(), args.end());
  const ProgramResult r = run_companion(all);
  if (all_read) {
    EXPECT_EQ(r.exit_status, 0) << r.err;
  }
  int functions = 0;
  for (const std::string& line : lines_of(r.out)) {
    const nlohmann::json object = nlohmann::json::parse(line);
    const ProgramResult plain = run_program(object["native"].get<std::string>());
    EXPECT_EQ(plain.out, "C(G): " + object["expression"].get<std::string>() + "\n")
        << object["function"];
    EXPECT_EQ(object["reduced"].get<bool>(), object["remaining_arcs"].get<int>() == 0);
    ++functions;
  }
  EXPECT_GT(functions, 0);
}

TEST(Companion, EveryImportedFunctionPrintsWhatIsomorfismoPrintsForIt) {
  expect_each_function_agrees_with_isomorfismo(
      {kFixtures + "functions.c.cfg.dot", kFixtures + "overloads.cpp.cfg.dot"});
  expect_each_function_agrees_with_isomorfismo(dot_files(kFixtures + "llvm"));
  // The fuzz corpus's DOT seeds, some of which hold graphs that cannot be read.
  std::vector<std::string> seeds;
  for (const auto& entry :
       std::filesystem::directory_iterator(ISOMORFISMO_SOURCE_DIR "/fuzz/corpus")) {
    if (entry.path().filename().string().rfind("dot-", 0) == 0) seeds.push_back(entry.path());
  }
  ASSERT_FALSE(seeds.empty());
  expect_each_function_agrees_with_isomorfismo(seeds, /*all_read=*/false);
}

// Native input: exactly isomorfismo's line for one input, named lines for several.
TEST(Companion, NativeInputPrintsWhatIsomorfismoPrints) {
  const std::string example = ISOMORFISMO_SOURCE_DIR "/examples/nested.graph";
  const ProgramResult one = run_companion({example});
  EXPECT_EQ(one.out, run_program(file_text(example)).out);
  EXPECT_EQ(run_companion({}, "4 1 2 2 3 3 2 2 4").out, "C(G): 1(21(4(1)(1)))\n");
  const ProgramResult two = run_companion({example, "-"}, "2 1 2");
  EXPECT_EQ(two.out, example + "\tC(G): 1(21(6(1)(1)(1(21(4(1)(1))))))\n-\tC(G): 1(21)\n");
}

// Names as a JSON parser reads them back, whatever bytes they hold.
TEST(Companion, JsonStaysValidWhateverTheNamesHold) {
  const std::string names[] = {"quote\"d", "back\\slash", "tab\tand\x01", "ação", "bad\xC3"};
  std::string dot;
  for (const std::string& name : names) {
    std::string escaped;  // as DOT writes it: only the quote has an escape
    for (const char c : name) escaped += c == '"' ? std::string("\\\"") : std::string(1, c);
    dot += "digraph \"" + escaped + "\" { a -> b }\n";
  }
  const ProgramResult r = run_companion({"--json", "-"}, dot);
  EXPECT_EQ(r.exit_status, 0) << r.err;
  const std::vector<std::string> lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 5u);
  const std::string read_back[] = {"quote\"d", "back\\slash", "tab\tand\x01", "ação",
                                   "bad\xEF\xBF\xBD"};  // a byte that is no UTF-8 as U+FFFD
  for (size_t i = 0; i < lines.size(); ++i) {
    const nlohmann::json object = nlohmann::json::parse(lines[i]);
    EXPECT_EQ(object["function"].get<std::string>(), read_back[i]);
    EXPECT_EQ(object["file"], "-");
    EXPECT_EQ(object["vertices"], 2);
    EXPECT_EQ(object["arcs"], 1);
    EXPECT_EQ(object["expression"], "1(21)");
    EXPECT_EQ(object["reduced"], true);
  }
}

TEST(Companion, FunctionsAreChosenByName) {
  const ProgramResult r =
      run_companion({"--function", "if_else", "-F", "do_while", kFixtures + "functions.c.cfg.dot"});
  EXPECT_EQ(r.out, "if_else\tC(G): 1(21(6(1)(1)(1(21(21)))))\ndo_while\tC(G): 1(21)\n");
  EXPECT_EQ(r.exit_status, 0);
  const ProgramResult missing = run_companion({"-F", "nothing", kFixtures + "functions.c.cfg.dot"});
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "isomorfismo-cfg: error: no function nothing in the input\n");
  EXPECT_EQ(missing.exit_status, 1);

  // A name in one input of several, and every name a regular expression
  // finds; a C++ name's colons are no file's.
  const std::string gcc = kFixtures + "functions.c.cfg.dot";
  const std::string cpp = kFixtures + "overloads.cpp.cfg.dot";
  const std::string llvm = kFixtures + "llvm/._ZN3geo9clamp_sumIiLi4EEET_PKS1_.dot";
  for (const auto& [patterns, functions] :
       std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>>{
           {{cpp + ":f"}, {cpp + ":f", cpp + ":f", cpp + ":f"}},
           {{"/^loop_/"}, {gcc + ":loop_break", gcc + ":loop_continue"}},
           {{"/clamp_sum/"},
            {cpp + ":geo::clamp_sum<int, 4>", llvm + ":int geo::clamp_sum<int, 4>(int const*)"}},
           {{"int geo::clamp_sum<int, 4>(int const*)"},
            {llvm + ":int geo::clamp_sum<int, 4>(int const*)"}}}) {
    std::vector<std::string> args;
    for (const std::string& p : patterns) args.insert(args.end(), {"-F", p});
    args.insert(args.end(), {gcc, cpp, llvm});
    const ProgramResult chosen = run_companion(args);
    EXPECT_EQ(chosen.exit_status, 0) << patterns[0] << chosen.err;
    std::vector<std::string> names;
    for (const std::string& line : lines_of(chosen.out))
      names.push_back(line.substr(0, line.find('\t')));
    EXPECT_EQ(names, functions) << patterns[0];
  }
  // A regular expression that does not compile is a usage error.
  const ProgramResult bad = run_companion({"-F", "/([/", gcc});
  EXPECT_EQ(bad.exit_status, 2);
  EXPECT_EQ(bad.err.rfind("isomorfismo-cfg: error: -F /([/: ", 0), 0u) << bad.err;
}

// Each failure is one line naming the file and the line; the rest goes on,
// and the exit status says that something failed.
TEST(Companion, FailuresAreReportedAndTheRestGoesOn) {
  const ProgramResult r =
      run_companion({"-", "/nonexistent.dot", kFixtures + "llvm/.if_else.dot"},
                    "digraph ok { a -> b }\ngraph u { a -- b }\ndigraph broken {\n a -> ;\n}\n");
  EXPECT_EQ(r.out,
            "-:ok\tC(G): 1(21)\n" + kFixtures + "llvm/.if_else.dot:if_else\tC(G): 1(6(1)(1)(1))\n");
  EXPECT_EQ(r.err,
            "isomorfismo-cfg: error: -:2: graph u is undirected; a flow graph has arcs\n"
            "isomorfismo-cfg: error: -:4: syntax error near ';'\n"
            "isomorfismo-cfg: error: /nonexistent.dot: cannot open: No such file or directory\n");
  EXPECT_EQ(r.exit_status, 1);
}

TEST(Companion, NativeInputCutShortIsAnError) {
  const ProgramResult r = run_companion({}, "3 1 2\n2 x");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "isomorfismo-cfg: error: -:2:3: found 'x' where the second number of the arc that "
            "begins with 2 should be\n");
  EXPECT_EQ(r.exit_status, 1);
}

TEST(Companion, FormatAndEntryCanBeGiven) {
  // Read as native, a DOT file starts with no number.
  const ProgramResult forced = run_companion({"--format=native", kFixtures + "llvm/.if_else.dot"});
  EXPECT_EQ(forced.err.rfind("isomorfismo-cfg: error: " + kFixtures + "llvm/.if_else.dot:1:1: ", 0),
            0u)
      << forced.err;
  EXPECT_EQ(forced.exit_status, 1);
  // The entry is vertex 1, whose label is printed; c stays the only root.
  const std::string g = "digraph g { c; a -> b; c -> a }";
  EXPECT_EQ(run_companion({"-f", "dot"}, g).out, "g\tC(G): 1(21(21))\n");
  EXPECT_EQ(run_companion({"--entry=a"}, g).out, "g\tC(G): 1(21)\n");
}

TEST(Companion, OptionsFollowTheUsualRules) {
  const ProgramResult help = run_companion({"--help"});
  EXPECT_EQ(help.out.rfind("usage: isomorfismo-cfg [OPTIONS] [FILE...]\n", 0), 0u);
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_EQ(run_companion({"-V"}).out, "isomorfismo-cfg " ISOMORFISMO_VERSION "\n");
  for (const auto& [args, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--frobnicate"}, "unknown option '--frobnicate'"},
           {{"-q"}, "unknown option '-q'"},
           {{"--format"}, "option --format needs an argument"},
           {{"--format=xml"}, "--format takes native, dot or llvm, not 'xml'"},
           {{"--json=1"}, "option --json takes no argument"},
           {{"--help=x"}, "option --help takes no argument"},
           {{"--s"}, "option '--s' is ambiguous: --summary, --svg, --sarif, --stage, --sort"}}) {
    const ProgramResult r = run_companion(args);
    EXPECT_EQ(r.err,
              "isomorfismo-cfg: error: " + message +
                  "\nusage: isomorfismo-cfg [OPTIONS] [FILE...]  (see isomorfismo-cfg --help)\n");
    EXPECT_EQ(r.exit_status, 2);
    EXPECT_EQ(r.out, "");
  }
  // After "--", a name that looks like an option is a file.
  const ProgramResult file = run_companion({"--", "--json"});
  EXPECT_EQ(file.err, "isomorfismo-cfg: error: --json: cannot open: No such file or directory\n");
  // Options may follow the files.
  EXPECT_EQ(
      run_companion({"-", "--json"}, "2 1 2").out.rfind("{\"schema_version\":2,\"file\":\"-\"", 0),
      0u);
}

TEST(Companion, FailedWriteExitsOneWithMessage) {
  for (const StdoutTarget target : {StdoutTarget::kDevFull, StdoutTarget::kClosed}) {
    const ProgramResult r = run_companion({kFixtures + "functions.c.cfg.dot"}, "", target);
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.err.rfind("isomorfismo-cfg: error: cannot write standard output: ", 0), 0u)
        << r.err;
  }
}

// The compilers on this machine, run on the fixtures' sources, give the
// stored results: the stored dumps are what users get.
std::vector<std::string> sorted_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST(Companion, CompilersOnThisMachineGiveTheStoredResults) {
  const std::string tools = "command -v gcc >/dev/null && command -v g++ >/dev/null";
  if (std::system(tools.c_str()) != 0) GTEST_SKIP() << "no gcc";
  char scratch[] = "/tmp/isomorfismo-cfg-XXXXXX";
  ASSERT_NE(mkdtemp(scratch), nullptr);
  const std::string dir = scratch;
  const bool llvm = std::system("command -v clang >/dev/null && command -v opt >/dev/null") == 0;
  const std::string make =
      kFixtures + "make-fixtures " + dir + (llvm ? "" : " --gcc-only") + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(make.c_str()), 0) << make;
  for (const std::string dump : {"functions.c.cfg", "overloads.cpp.cfg"}) {
    EXPECT_EQ(run_companion({dir + "/" + dump + ".dot"}).out,
              file_text(kFixtures + dump + ".expected"));
  }
  if (llvm) {
    const std::vector<std::string> dumps = dot_files(dir + "/llvm");
    EXPECT_EQ(without_file_column(run_companion(dumps).out, dumps),
              file_text(kFixtures + "llvm.expected"));
    // LLVM IR read itself, as bitcode, without opt: the same functions, in
    // module order rather than by file name.
    std::vector<std::string> modules;
    for (const std::string source : {"functions.c", "overloads.cpp"}) {
      const std::string module = dir + "/" + source + ".bc";
      const std::string compile = (source == "functions.c" ? "clang" : "clang++") +
                                  std::string(" -O0 -g -emit-llvm -c -o ") + module + " " +
                                  kFixtures + source;
      ASSERT_EQ(std::system(compile.c_str()), 0) << compile;
      modules.push_back(module);
    }
    const ProgramResult ir = run_companion(modules);
    EXPECT_EQ(ir.exit_status, 0) << ir.err;
    EXPECT_EQ(sorted_lines(without_file_column(ir.out, modules)),
              sorted_lines(file_text(kFixtures + "llvm.expected")));
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
