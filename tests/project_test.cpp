// End-to-end: a whole project in one command. A small CMake project is
// configured in the test (its compilation database only), then the
// companion compiles every unit with gcc and with clang and reads them all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/program.h"
#include "testkit/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

const std::string kProject = ISOMORFISMO_SOURCE_DIR "/tests/fixtures/project";

std::set<std::string> files_under(const std::string& dir) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) files.insert(entry.path());
  return files;
}

int shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The fixture configured for one compiler family, in a scratch directory.
class Project : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    const std::string family = GetParam();
    const std::string c = family == std::string("gcc") ? "gcc" : "clang";
    const std::string cxx = family == std::string("gcc") ? "g++" : "clang++";
    if (shell("command -v " + c + " >/dev/null && command -v " + cxx + " >/dev/null") != 0) {
      GTEST_SKIP() << "no " << c;
    }
    build_ = dir_ + "/build";
    ASSERT_EQ(shell("cmake -S " + kProject + " -B " + build_ + " -DCMAKE_C_COMPILER=" + c +
                    " -DCMAKE_CXX_COMPILER=" + cxx + " >/dev/null"),
              0);
    c_ = c;
    cxx_ = cxx;
  }

  // Each function of the JSON lines, "NAME EXPRESSION", with how many units compiled it.
  static std::map<std::string, size_t> functions_of(const std::string& json_lines) {
    std::map<std::string, size_t> functions;
    std::istringstream in(json_lines);
    for (std::string line; std::getline(in, line);) {
      const nlohmann::json f = nlohmann::json::parse(line);
      const std::string key =
          f["function"].get<std::string>() + " " + f["expression"].get<std::string>();
      functions[key] += f.contains("units") ? f["units"].size() : 1;
    }
    return functions;
  }

  ScratchDirectory scratch_;
  const std::string& dir_ = scratch_.path();
  std::string build_, c_, cxx_;
};

// Every function once, with the units that compiled it: the same functions
// and expressions as the units' graphs made by hand and read one at a time;
// nothing written in the user's tree; the unit that does not compile said,
// and its own exit status.
TEST_P(Project, GivesEveryFunctionOnceAsTheUnitsReadOneByOne) {
  const std::set<std::string> before = files_under(kProject), build_before = files_under(build_);
  const ProgramResult r = run_companion({"--project", build_, "--json", "-j", "2"});
  EXPECT_EQ(r.exit_status, 4) << r.err;
  EXPECT_NE(r.err.find("src/broken.c: does not compile: "), std::string::npos) << r.err;
  EXPECT_EQ(files_under(kProject), before);
  EXPECT_EQ(files_under(build_), build_before);

  // By hand: each unit's graphs, read one file at a time.
  const bool gcc = c_ == "gcc";
  std::vector<std::string> graphs;
  for (const std::string unit : {"alpha.c", "beta.c", "gamma.cpp"}) {
    const std::string compiler = unit == "gamma.cpp" ? cxx_ : c_;
    const std::string out = dir_ + "/" + unit;
    const std::string flags = gcc ? " -fdump-tree-cfg-graph-lineno -dumpdir " + dir_ + "/" + unit +
                                        "." + " -o " + out + ".o"
                                  : " -emit-llvm -g -O0 -o " + out + ".bc";
    ASSERT_EQ(shell("cd " + dir_ + " && " + compiler + " -c -I" + kProject + "/include " +
                    kProject + "/src/" + unit + flags),
              0);
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string path = entry.path();
      if (path.rfind(out + ".", 0) == 0 &&
          (path.size() > 4 &&
           (path.substr(path.size() - 4) == ".dot" || path.substr(path.size() - 3) == ".bc"))) {
        graphs.push_back(path);
      }
    }
  }
  ASSERT_EQ(graphs.size(), 3u);
  std::vector<std::string> args = {"--json"};
  args.insert(args.end(), graphs.begin(), graphs.end());
  const ProgramResult one_by_one = run_companion(args);
  EXPECT_EQ(one_by_one.exit_status, 0) << one_by_one.err;
  EXPECT_EQ(functions_of(r.out), functions_of(one_by_one.out));

  // The header's function: one for the two C units, and in the variant
  // that differs between them, once each.
  const std::map<std::string, size_t> functions = functions_of(r.out);
  size_t clamps = 0, steps = 0;
  for (const auto& [key, units] : functions) {
    if (key.rfind("clamp ", 0) == 0) clamps += units;
    if (key.rfind("steps ", 0) == 0) ++steps;
  }
  EXPECT_EQ(clamps, gcc ? 3u : 2u);  // gcc names C++'s clamp as C's
  EXPECT_EQ(steps, 2u);
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    const nlohmann::json f = nlohmann::json::parse(line);
    if (f["function"] == "clamp") {
      EXPECT_EQ(f["location"]["file"].get<std::string>().substr(
                    f["location"]["file"].get<std::string>().size() - 15),
                "include/clamp.h");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Compilers, Project, testing::Values("gcc", "clang"));

TEST_P(Project, ChoosesUnitsAndShowsProgressOnATerminalOnly) {
  const ProgramResult chosen = run_companion(
      {"--project", build_, "--include", "*/src/*.c", "--exclude", "*broken*", "--summary=tsv"});
  EXPECT_EQ(chosen.exit_status, 0) << chosen.err;
  EXPECT_EQ(chosen.out.find("gamma"), std::string::npos);
  EXPECT_NE(chosen.out.find("alpha"), std::string::npos);
  EXPECT_EQ(chosen.err, "");  // no progress line: standard error is no terminal

  // Under a pseudo-terminal the progress line comes, and goes.
  const std::string out = dir_ + "/tty.out";
  ASSERT_EQ(shell("python3 -c \"import pty, sys; sys.exit(pty.spawn(sys.argv[1:]) >> 8)\" " +
                  std::string(ISOMORFISMO_CFG_EXE) + " --project " + build_ +
                  " --exclude '*broken*' > " + out),
            0);
  const std::string seen = file_text(out);
  EXPECT_NE(seen.find("units, "), std::string::npos) << seen;
  EXPECT_NE(seen.find("\r\033[K"), std::string::npos);
  ASSERT_EQ(shell("python3 -c \"import pty, sys; sys.exit(pty.spawn(sys.argv[1:]) >> 8)\" " +
                  std::string(ISOMORFISMO_CFG_EXE) + " --quiet --project " + build_ +
                  " --exclude '*broken*' > " + out),
            0);
  EXPECT_EQ(file_text(out).find("units, "), std::string::npos);
}

}  // namespace

// What cannot be compiled or read is said clearly; an interrupt ends the
// run with every temporary file gone.
TEST(ProjectErrors, AreSaidClearlyAndLeaveNothingBehind) {
  const ScratchDirectory scratch;
  const std::string& dir = scratch.path();
  const auto database = [&](const std::string& text) {
    std::ofstream(dir + "/compile_commands.json") << text;
    return dir;
  };
  const ProgramResult missing = run_companion({"--project", dir + "/nothing.json"});
  EXPECT_EQ(missing.exit_status, 1);
  EXPECT_NE(missing.err.find("nothing.json: cannot open"), std::string::npos) << missing.err;
  const ProgramResult empty_entry = run_companion({"--project", database("[{\"file\": \"a.c\"}]")});
  EXPECT_EQ(empty_entry.exit_status, 1);
  EXPECT_NE(empty_entry.err.find("entry 1 has no directory or no file"), std::string::npos);
  const ProgramResult no_compiler = run_companion(
      {"--project", database("[{\"directory\": \"" + dir +
                             "\", \"file\": \"a.c\", \"arguments\": [\"/nonexistent/cc\", \"-c\", "
                             "\"a.c\"]}]")});
  EXPECT_EQ(no_compiler.exit_status, 4);
  EXPECT_NE(no_compiler.err.find("cannot run /nonexistent/cc: No such file or directory"),
            std::string::npos)
      << no_compiler.err;
  EXPECT_EQ(run_companion({"--project", dir, dir + "/x.dot"}).exit_status, 2);

  // A compiler that takes its time, told to stop (a background job of a
  // shell ignores interrupts, as the run then does).
  std::ofstream(dir + "/slow.sh") << "sleep 30\n";
  database("[{\"directory\": \"" + dir +
           "\", \"file\": \"a.c\", \"arguments\": [\"sh\", \"slow.sh\"]}]");
  fs::create_directory(dir + "/tmp");
  const std::string run = "TMPDIR=" + dir + "/tmp " + std::string(ISOMORFISMO_CFG_EXE) +
                          " --project " + dir + " & sleep 1; kill -TERM $!; wait $!; exit $?";
  EXPECT_EQ(shell(run), 128 + SIGTERM);
  EXPECT_TRUE(fs::is_empty(dir + "/tmp"));
}
