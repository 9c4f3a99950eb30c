// End-to-end: what the companion gives a build and the tools beside it:
// gates that fail a run, a baseline that spares old functions, and reports
// read back the way their users' tools read them (Python's csv module, an
// XML parser, the official SARIF validator).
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
#include "testkit/scratch_directory.h"

namespace {

const std::string kFixtures = ISOMORFISMO_SOURCE_DIR "/tests/fixtures/cfg/";
const std::string kDump = kFixtures + "functions.c.cfg.dot";

// A scratch directory, removed with the test.
class Reports : public testing::Test {
 protected:
  std::string write(const std::string& name, const std::string& text) {
    return scratch_.write(name, text);
  }
  // Runs a shell command, its output into a file of the scratch directory.
  ProgramResult shell(const std::string& command) {
    const std::string out = dir_ + "/shell.out";
    const int status = std::system((command + " > " + out + " 2>&1").c_str());
    ProgramResult result;
    result.exit_status = WEXITSTATUS(status);
    result.out = file_text(out);
    return result;
  }
  ScratchDirectory scratch_;
  const std::string& dir_ = scratch_.path();
};

TEST_F(Reports, GatesFailTheRunAndSayWhere) {
  // A break and an early return out of a loop: each an unstructured prime
  // of essential complexity 3.
  const ProgramResult gated = run_companion({"--max-essential=2", kDump});
  EXPECT_EQ(gated.exit_status, 3);
  EXPECT_EQ(gated.err, "isomorfismo-cfg: " + kDump +
                           ": loop_break: essential complexity 3, above the limit of 2\n"
                           "isomorfismo-cfg: " +
                           kDump +
                           ": early_return: essential complexity 3, above the limit of 2\n");
  EXPECT_EQ(gated.out, file_text(kFixtures + "functions.c.cfg.expected"));  // the view as ever
  EXPECT_EQ(run_companion({"--max-essential=3", kDump}).exit_status, 0);
  EXPECT_EQ(run_companion({"--max-cyclomatic=4", kDump}).exit_status, 3);  // switch_case: 5
  const ProgramResult unreduced = run_companion({"--fail-unreduced", "-F", "/^(loop|if)_/", kDump});
  EXPECT_EQ(unreduced.exit_status, 3);
  EXPECT_EQ(unreduced.err.find("loop_continue"), std::string::npos);  // it reduces
  EXPECT_NE(unreduced.err.find(": loop_break: not reduced: 7 arcs left among ENTRY, bb 3, "),
            std::string::npos)
      << unreduced.err;
  // An input that cannot be read weighs more than a gate.
  EXPECT_EQ(run_companion({"--max-essential=1", kDump, "/nonexistent"}).exit_status, 1);
  for (const std::string bad : {"--max-essential=0", "--max-cyclomatic=x", "--max-essential="}) {
    EXPECT_EQ(run_companion({bad, kDump}).exit_status, 2) << bad;
  }
}

// Written once, a baseline lets the functions it holds be as they were;
// a new function, or one grown worse, still fails.
TEST_F(Reports, ABaselineSparesWhatItHolds) {
  const std::string baseline = dir_ + "/baseline.tsv";
  EXPECT_EQ(run_companion({"--write-baseline", baseline, kDump}).exit_status, 0);
  EXPECT_EQ(file_text(baseline).rfind("# isomorfismo-cfg baseline 1", 0), 0u);
  const ProgramResult spared = run_companion({"--baseline", baseline, "--max-essential=1", kDump});
  EXPECT_EQ(spared.exit_status, 0) << spared.err;
  EXPECT_EQ(spared.err, "");
  // One more function: new to the baseline, it fails.
  // A while loop with a break after a statement.
  const std::string loop =
      "digraph more { e -> h; h -> c; h -> x; c -> b; c -> d; d -> h; b -> x }\n";
  const std::string more = write("more.dot", loop);
  const ProgramResult added =
      run_companion({"--baseline", baseline, "--max-essential=1", kDump, more});
  EXPECT_EQ(added.exit_status, 3);
  EXPECT_EQ(added.err,
            "isomorfismo-cfg: " + more + ": more: essential complexity 3, above the limit of 1\n");
  // Held as it is, changed but no worse, it is spared; grown worse, it fails.
  EXPECT_EQ(run_companion({"--write-baseline", baseline, more}).exit_status, 0);
  write("more.dot", "digraph more { e -> h; h -> x; h -> c; c -> d; c -> b; b -> x; d -> h }\n");
  EXPECT_EQ(run_companion({"--baseline", baseline, "--max-essential=1", more}).exit_status, 0);
  write("more.dot",
        "digraph more { e -> h; h -> c; h -> x; c -> b; c -> d; d -> h; b -> x; d -> x }\n");
  EXPECT_EQ(run_companion({"--baseline", baseline, "--max-essential=1", more}).exit_status, 3);
  // A baseline that is no baseline is an error, before anything is read.
  const std::string junk = write("junk.tsv", "f\tg\n");
  const ProgramResult bad = run_companion({"--baseline", junk, kDump});
  EXPECT_EQ(bad.exit_status, 1);
  EXPECT_EQ(bad.err, "isomorfismo-cfg: error: " + junk + ":1: not a baseline line\n");
}

TEST_F(Reports, CsvReadsBackWithPythonsCsvModule) {
  const std::string csv = write("f.csv", run_companion({"--csv", "--max-essential=2", kDump,
                                                        kFixtures + "overloads.cpp.cfg.dot"})
                                             .out);
  // A C++ name holds a comma and a quote's place; the reader sees it whole.
  const ProgramResult read = shell(
      "python3 -c \"import csv,sys,json; rows=list(csv.DictReader(open(sys.argv[1], "
      "newline=''))); print(json.dumps(rows))\" " +
      csv);
  ASSERT_EQ(read.exit_status, 0) << read.out;
  const nlohmann::json rows = nlohmann::json::parse(read.out);
  ASSERT_EQ(rows.size(), 15u + 6u);
  EXPECT_EQ(rows[7]["function"], "loop_break");
  EXPECT_EQ(rows[7]["fails"], "yes");
  EXPECT_EQ(rows[7]["findings"], "essential-complexity unreduced unstructured");
  EXPECT_EQ(rows[7]["essential"], "3");
  EXPECT_EQ(rows[7]["largest_unnamed_prime"], "Prime[5,6]");
  EXPECT_EQ(rows[7]["left_cyclomatic"], "3");
  EXPECT_EQ(rows[8]["function"], "loop_continue");
  EXPECT_EQ(rows[8]["essential"], "1");
  EXPECT_EQ(rows[8]["largest_unnamed_prime"], "-");
  EXPECT_EQ(rows[19]["function"], "geo::clamp_sum<int, 4>");
  EXPECT_EQ(rows[0]["file"], kDump);
  EXPECT_EQ(rows[0]["source_line"], "");
}

TEST_F(Reports, JunitParsesAsXmlWithAFailurePerFailingFunction) {
  const std::string xml =
      write("f.xml", run_companion({"--junit", "--max-essential=2", kDump}).out);
  const ProgramResult read = shell(
      "python3 -c \"import sys, xml.etree.ElementTree as T; r=T.parse(sys.argv[1]).getroot(); "
      "cases=r.findall('.//testcase'); print(r.tag, r.get('tests'), r.get('failures'), "
      "len(cases), ' '.join(c.get('name') for c in cases if c.find('failure') is not None))\" " +
      xml);
  ASSERT_EQ(read.exit_status, 0) << read.out;
  EXPECT_EQ(read.out, "testsuites 15 2 15 loop_break early_return\n");
  // Names that XML forbids as they are stay a well-formed document.
  const std::string odd = write("odd.dot", "digraph \"<a&b>\\\"\x01\xff\" { x -> y }\n");
  const std::string odd_xml = write("odd.xml", run_companion({"--junit", odd}).out);
  EXPECT_EQ(shell("python3 -c \"import sys, xml.etree.ElementTree as T; "
                  "print(T.parse(sys.argv[1]).getroot().find('.//testcase').get('name'))\" " +
                  odd_xml)
                .out,
            "<a&b>\"\xef\xbf\xbd\xef\xbf\xbd\n");
}

TEST_F(Reports, SarifPassesTheOfficialValidator) {
  const std::string validator = ISOMORFISMO_SOURCE_DIR
      "/tools/node/node_modules/@microsoft/sarif-multitool-linux/Sarif.Multitool";
  ASSERT_EQ(access(validator.c_str(), X_OK), 0)
      << "the SARIF validator is missing: run tools/install-prerequisites";
  // gcc's dump with the source lines, made anew, so that results point at lines.
  std::filesystem::copy_file(kFixtures + "functions.c", dir_ + "/functions.c");
  ASSERT_EQ(
      shell("cd " + dir_ + " && gcc -O0 -c -fdump-tree-cfg-graph-lineno functions.c").exit_status,
      0);
  const ProgramResult r =
      run_companion({"--sarif", "--max-essential=2", dir_ + "/functions.c.015t.cfg.dot"});
  EXPECT_EQ(r.exit_status, 3);
  const std::string sarif = write("f.sarif", r.out);
  const ProgramResult validated = shell(validator + " validate " + sarif);
  EXPECT_EQ(validated.exit_status, 0) << validated.out;
  EXPECT_EQ(validated.out.find(" error "), std::string::npos) << validated.out;
  const nlohmann::json log = nlohmann::json::parse(r.out);
  const nlohmann::json& results = log["runs"][0]["results"];
  int errors = 0;
  for (const nlohmann::json& result : results) {
    if (result["level"] == "error") {
      ++errors;
      EXPECT_EQ(result["ruleId"], "essential-complexity");
      EXPECT_EQ(result["locations"][0]["physicalLocation"]["artifactLocation"]["uri"],
                "functions.c");
    }
  }
  EXPECT_EQ(errors, 2);
  // The arcs the decomposition left point at their blocks' lines.
  for (const nlohmann::json& result : results) {
    if (result["ruleId"] == "unreduced" &&
        result["message"]["text"].get<std::string>().rfind("loop_break:", 0) == 0) {
      EXPECT_EQ(result["relatedLocations"].size(), 5u);  // ENTRY has no line
      EXPECT_EQ(result["relatedLocations"][0]["physicalLocation"]["region"]["startLine"], 73);
    }
  }
}

// The page, opened in a real headless Chromium and used as a reader would:
// every function a row, sorted by a column, filtered, a picture drawn when
// asked for, nothing fetched from outside, no script error. A name that is
// markup stays text.
TEST_F(Reports, HtmlPageWorksInABrowser) {
  const std::string tools = ISOMORFISMO_SOURCE_DIR "/tools/node";
  ASSERT_TRUE(std::filesystem::exists(tools + "/node_modules/playwright-core"))
      << "no playwright-core: run tools/install-prerequisites";
  ASSERT_EQ(
      shell("command -v node && (command -v chromium || command -v chromium-browser)").exit_status,
      0)
      << "no node or chromium: run tools/install-prerequisites";
  const std::string odd = write("odd.dot", "digraph \"<b>x</b>&\" { a -> b }\n");
  const std::string page = dir_ + "/page.html";
  const ProgramResult made = run_companion({"--html", page, "--max-essential=2", kDump, odd});
  EXPECT_EQ(made.exit_status, 3);
  const ProgramResult used = shell("node " ISOMORFISMO_SOURCE_DIR "/tests/html/check_page.mjs " +
                                   tools + " " + page + " blocks loop");
  ASSERT_EQ(used.exit_status, 0) << used.out;
  const nlohmann::json seen = nlohmann::json::parse(used.out.substr(used.out.rfind("\n{") + 1));
  EXPECT_EQ(seen["errors"], nlohmann::json::array());
  EXPECT_EQ(seen["requests"], nlohmann::json::array());
  EXPECT_EQ(seen["rows"], 16);
  EXPECT_EQ(seen["count"], "16 of 16 functions");
  std::vector<std::string> ascending = seen["ascending"], descending = seen["descending"];
  std::reverse(ascending.begin(), ascending.end());
  EXPECT_EQ(descending, ascending);
  EXPECT_EQ(descending.front(), kDump + ":nested_loops");  // 10 blocks, the last of two
  EXPECT_EQ(descending.back(), odd + ":<b>x</b>&");
  EXPECT_EQ(seen["sort"], "descending");
  for (const std::string name : seen["filtered"]) EXPECT_NE(name.find("loop"), std::string::npos);
  EXPECT_EQ(seen["filtered"].size(), 7u);
  EXPECT_EQ(seen["count_filtered"], "7 of 16 functions");
  EXPECT_EQ(seen["title"], kDump + ":nested_loops");
  EXPECT_EQ(seen["picture_nodes"], 10);
  EXPECT_EQ(seen["tree"].get<std::string>().rfind(kDump + ":nested_loops: 10 blocks", 0), 0u);
}

}  // namespace
