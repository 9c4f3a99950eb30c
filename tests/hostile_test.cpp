// Hostile inputs against the built executable: scale, degenerate shapes, rejected
// input deep inside large files, an endless expression, and failed writes, each
// with bounds on time and memory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "memory/sanitizers.h"

extern char** environ;

namespace {

// The sanitizers' shadow memory, quarantine and checks cost time and memory;
// the bounds stay meaningful (far below what a quadratic step or an
// expression held in memory would need) with these factors.
constexpr long kSanitizerTimeFactor = kSanitized ? 4 : 1;
constexpr long kSanitizerMemoryFactor = kSanitized ? 2 : 1;

enum class Stdout { kPipe, kDevFull, kClosed };

struct Spawned {
  int status = -1;  // exit code, or 128 + signal number
  std::string out;  // at most the read limit
  std::string err;
  double seconds = 0;  // until the process ended, or the read limit was reached
  long max_rss_kib = 0;
  bool timed_out = false;
};

// Peak memory of a child as wait4 reports it includes the peak of whatever
// process it was forked from, and this test process holds large inputs. So the
// tool is started from a small launcher, this same binary run afresh with
// kLaunchVariable set: before any test runs it forks the tool, waits for it,
// writes "<status> <peak KiB>" to file descriptor 3 and exits.
constexpr const char* kLaunchVariable = "ISOMORFISMO_HOSTILE_LAUNCHER";

[[maybe_unused]] const bool launcher_done = [] {
  if (std::getenv(kLaunchVariable) == nullptr) return false;
  unsetenv(kLaunchVariable);
  signal(SIGPIPE, SIG_DFL);  // a closed pipe kills the writer, as in a shell pipeline
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // dies with the launcher when a test gives up
    close(3);
    char exe[] = ISOMORFISMO_EXE;
    char* argv[] = {exe, nullptr};
    execv(exe, argv);
    _exit(127);
  }
  close(0);
  close(1);
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) _exit(2);
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  dprintf(3, "%d %ld\n", code, usage.ru_maxrss);
  _exit(0);
}();

int temp_fd() {
  char name[] = "/tmp/isomorfismo-hostile-XXXXXX";
  const int fd = mkostemp(name, O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("mkostemp failed");
  unlink(name);
  return fd;
}

std::string read_back(int fd) {
  std::string text;
  lseek(fd, 0, SEEK_SET);
  char chunk[4096];
  for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) > 0;)
    text.append(chunk, static_cast<size_t>(got));
  close(fd);
  return text;
}

// Runs the tool with `input` on standard input. With Stdout::kPipe its output
// is read from a pipe; once `read_limit` bytes have arrived the pipe is
// closed, as `head -c` does, and the time taken so far is what counts. The
// process is killed when it outlives `deadline_seconds`.
Spawned spawn_tool(const std::string& input, Stdout target, size_t read_limit,
                   double deadline_seconds) {
  const int in_fd = temp_fd();
  for (size_t done = 0; done < input.size();) {
    const ssize_t put = ::write(in_fd, input.data() + done, input.size() - done);
    if (put <= 0) throw std::runtime_error("cannot write the input file");
    done += static_cast<size_t>(put);
  }
  lseek(in_fd, 0, SEEK_SET);
  const int err_fd = temp_fd(), report_fd = temp_fd();
  int out_pipe[2] = {-1, -1};
  if (target == Stdout::kPipe && pipe2(out_pipe, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe2 failed");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_fd, 0);
  switch (target) {
    case Stdout::kPipe:
      posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
      break;
    case Stdout::kDevFull:
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
      break;
    case Stdout::kClosed:
      posix_spawn_file_actions_addclose(&actions, 1);
      break;
  }
  posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
  posix_spawn_file_actions_adddup2(&actions, report_fd, 3);

  std::vector<std::string> env_strings{std::string(kLaunchVariable) + "=1"};
  for (char** e = environ; *e != nullptr; ++e) env_strings.emplace_back(*e);
  std::vector<char*> env;
  for (std::string& e : env_strings) env.push_back(e.data());
  env.push_back(nullptr);
  char self[] = "/proc/self/exe";
  char* argv[] = {self, nullptr};

  const auto start = std::chrono::steady_clock::now();
  const auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, env.data());
  posix_spawn_file_actions_destroy(&actions);
  close(in_fd);
  if (spawned != 0) throw std::runtime_error("cannot start the launcher");

  Spawned result;
  bool measured = false;
  if (target == Stdout::kPipe) {
    close(out_pipe[1]);
    std::vector<char> buffer(1 << 16);
    while (result.out.size() < read_limit) {
      pollfd ready{out_pipe[0], POLLIN, 0};
      if (poll(&ready, 1, 100) == 0) {
        if (elapsed() > deadline_seconds) break;
        continue;
      }
      const ssize_t got = ::read(out_pipe[0], buffer.data(),
                                 std::min(buffer.size(), read_limit - result.out.size()));
      if (got <= 0) break;
      result.out.append(buffer.data(), static_cast<size_t>(got));
    }
    if (result.out.size() >= read_limit) {
      result.seconds = elapsed();
      measured = true;
    }
    close(out_pipe[0]);
  }

  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (elapsed() > deadline_seconds) {
      result.timed_out = true;
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    usleep(1000);
  }
  if (!measured) result.seconds = elapsed();
  result.err = read_back(err_fd);
  const std::string report = read_back(report_fd);
  if (!result.timed_out &&
      std::sscanf(report.c_str(), "%d %ld", &result.status, &result.max_rss_kib) != 2)
    throw std::runtime_error("the launcher reported nothing");
  return result;
}

// ---- The inputs -------------------------------------------------------------

using Arcs = std::vector<std::pair<uint32_t, uint32_t>>;

std::string graph_text(uint32_t n, const Arcs& arcs) {
  std::string text = std::to_string(n) + "\n";
  text.reserve(arcs.size() * 12);
  for (const auto& [u, v] : arcs) {
    text += std::to_string(u);
    text += ' ';
    text += std::to_string(v);
    text += '\n';
  }
  return text;
}

constexpr uint32_t kMaxVertices = 65535;

Arcs path(uint32_t n) {
  Arcs arcs;
  for (uint32_t v = 1; v < n; ++v) arcs.emplace_back(v, v + 1);
  return arcs;
}

// Two million arcs between random vertices; none enters vertex 1, so it is
// the one root.
Arcs random_arcs() {
  std::mt19937 rng(2024);
  std::uniform_int_distribution<uint32_t> any(1, kMaxVertices), not_first(2, kMaxVertices);
  Arcs arcs;
  arcs.reserve(2'000'000);
  for (int i = 0; i < 2'000'000; ++i) arcs.emplace_back(any(rng), not_first(rng));
  return arcs;
}

// Why nothing in that graph is a structure, checked on the graph itself: every
// vertex has more than two successors, and no vertex's successors all begin
// alike, so no vertex matches any structure at the start, and with no
// contraction nothing ever changes. Vertex 1's label stays "1".
bool no_vertex_starts_a_structure(const Arcs& arcs) {
  std::vector<std::vector<uint32_t>> successors(kMaxVertices + 1);
  for (const auto& [u, v] : arcs) successors[u].push_back(v);
  for (uint32_t v = 1; v <= kMaxVertices; ++v) {
    const auto& out = successors[v];
    if (out.size() <= 2) return false;
    std::set<uint32_t> first_of_successors;
    for (const uint32_t w : out) {
      first_of_successors.insert(successors[w].empty() ? 0 : successors[w].front());
    }
    if (first_of_successors.size() == 1) return false;
  }
  return true;
}

// Level i: v_i -> x_i three times, x_i -> v_{i+1}; joins j_{i+1} -> j_i
// twice; v_40 -> j_40. Each level is a case of three identical branches whose
// join is the next level, so the text triples with every level: about 3^40
// characters, far more than any memory.
std::string long_expression() {
  std::map<std::string, uint32_t> ids;
  const auto id = [&](const std::string& name) {
    return ids.emplace(name, static_cast<uint32_t>(ids.size() + 1)).first->second;
  };
  Arcs arcs;
  constexpr int kLevels = 40;
  for (int i = 0; i < kLevels; ++i) {
    const uint32_t v = id("v" + std::to_string(i)), x = id("x" + std::to_string(i));
    for (int k = 0; k < 3; ++k) arcs.emplace_back(v, x);
    arcs.emplace_back(x, id("v" + std::to_string(i + 1)));
  }
  for (int i = 0; i < kLevels; ++i) {
    for (int k = 0; k < 2; ++k)
      arcs.emplace_back(id("j" + std::to_string(i + 1)), id("j" + std::to_string(i)));
  }
  arcs.emplace_back(id("v" + std::to_string(kLevels)), id("j" + std::to_string(kLevels)));
  return graph_text(static_cast<uint32_t>(ids.size()), arcs);
}

// "(", ")" and digits, never more ")" than "(" so far; `complete` asks for as
// many of each in the end.
bool is_expression(std::string_view text, bool complete) {
  long depth = 0;
  for (const char c : text) {
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (--depth < 0) return false;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  return !text.empty() && (!complete || depth == 0);
}

// ---- The table --------------------------------------------------------------

enum class Expect {
  kLine,         // status 0, exactly `expected` and a line feed, nothing on stderr
  kWellFormed,   // status 0, "C(G): " and a balanced expression
  kRejected,     // status 1, nothing on stdout, "isomorfismo: error: `expected`"
  kStreamed,     // the first `read_limit` bytes are the start of a line
  kWriteFailed,  // status 1, the write error on stderr
};

struct HostileCase {
  const char* name;
  std::function<std::string()> input;
  Expect expect;
  std::function<std::string()> expected;  // the line, or the rejection message
  Stdout target = Stdout::kPipe;
  size_t read_limit = SIZE_MAX;
  double max_seconds = 20;  // generous: a bound against hangs and quadratic steps
  long max_rss_mib = 256;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

std::string text(const char* s) { return s; }

class Hostile : public testing::TestWithParam<HostileCase> {};

TEST_P(Hostile, EndsAsExpectedWithinBounds) {
  const HostileCase& c = GetParam();
  const std::string input = c.input();
  const double deadline = c.max_seconds * static_cast<double>(kSanitizerTimeFactor);
  const Spawned got = spawn_tool(input, c.target, c.read_limit, deadline + 10);
  ASSERT_FALSE(got.timed_out) << "still running after " << got.seconds << " s";

  switch (c.expect) {
    case Expect::kLine: {
      EXPECT_EQ(got.status, 0) << got.err;
      EXPECT_EQ(got.err, "");
      const std::string line = c.expected() + "\n";
      EXPECT_TRUE(got.out == line)
          << "got " << got.out.size() << " bytes: " << got.out.substr(0, 200);
      break;
    }
    case Expect::kWellFormed: {
      EXPECT_EQ(got.status, 0) << got.err;
      EXPECT_EQ(got.err, "");
      ASSERT_GE(got.out.size(), 8u) << got.out;
      EXPECT_EQ(got.out.substr(0, 6), "C(G): ");
      EXPECT_EQ(got.out.back(), '\n');
      EXPECT_TRUE(is_expression(std::string_view(got.out).substr(6, got.out.size() - 7), true))
          << got.out.substr(0, 200);
      break;
    }
    case Expect::kRejected:
      EXPECT_EQ(got.status, 1);
      EXPECT_EQ(got.out, "");
      EXPECT_EQ(got.err, "isomorfismo: error: " + c.expected() + "\n");
      break;
    case Expect::kStreamed:
      ASSERT_EQ(got.out.size(), c.read_limit) << got.err;
      EXPECT_EQ(got.out.substr(0, 6), "C(G): ");
      EXPECT_TRUE(is_expression(std::string_view(got.out).substr(6), /*complete=*/false));
      // Killed by the closed pipe, or told it on standard error: never success.
      if (got.status != 128 + SIGPIPE) {
        EXPECT_EQ(got.status, 1);
        EXPECT_EQ(got.err.rfind("isomorfismo: error: cannot write standard output: ", 0), 0u)
            << got.err;
      }
      break;
    case Expect::kWriteFailed:
      EXPECT_EQ(got.status, 1);
      EXPECT_EQ(got.err.rfind("isomorfismo: error: cannot write standard output: ", 0), 0u)
          << got.err;
      EXPECT_EQ(got.err.find('\n'), got.err.size() - 1) << "one line: " << got.err;
      break;
  }
  EXPECT_LE(got.seconds, deadline);
  EXPECT_LE(got.max_rss_kib, c.max_rss_mib * kSanitizerMemoryFactor * 1024)
      << "peak resident memory " << got.max_rss_kib / 1024 << " MiB";
  std::printf("[ measured ] %s: %.2f s, peak %ld MiB\n", c.name, got.seconds,
              got.max_rss_kib / 1024);
}

// Text of the 65535-vertex path: a sequence nested in a sequence, 65534 deep.
std::string path_line() {
  std::string line = "C(G): 1";
  for (uint32_t v = 1; v < kMaxVertices; ++v) line += "(21";
  return line + std::string(kMaxVertices - 1, ')');
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, Hostile,
    testing::Values(
        // Scale.
        HostileCase{"LongestPath", [] { return graph_text(kMaxVertices, path(kMaxVertices)); },
                    Expect::kLine, path_line, Stdout::kPipe, SIZE_MAX, 20, 64},
        HostileCase{"TwoMillionRandomArcs",
                    [] {
                      const Arcs arcs = random_arcs();
                      if (!no_vertex_starts_a_structure(arcs))
                        throw std::logic_error("the random graph has a structure after all");
                      return graph_text(kMaxVertices, arcs);
                    },
                    Expect::kLine, [] { return text("C(G): 1"); }, Stdout::kPipe, SIZE_MAX, 30,
                    512},
        // 100,000 parallel arcs 1 -> 2, and nothing after 2: the first successor
        // has no successor, so vertex 1 is no case, and nothing is contracted.
        HostileCase{"ParallelArcsToASink",
                    [] {
                      return graph_text(2, Arcs(100'000, {1, 2}));
                    },
                    Expect::kLine, [] { return text("C(G): 1"); }},
        // 100,000 parallel arcs 1 -> 2, then 2 -> 3, which vertex 4 also enters:
        // every entry of 1's list is a branch leading to the join 3, so 1 heads a
        // case of 100,000 identical branches, and contracting it detaches 2 with
        // all 100,000 arcs at once.
        HostileCase{"ParallelArcsAsCaseBranches",
                    [] {
                      Arcs arcs(100'000, {1, 2});
                      arcs.insert(arcs.end(), {{2, 3}, {4, 3}});
                      return graph_text(4, arcs);
                    },
                    Expect::kLine,
                    [] {
                      std::string line = "C(G): 1(100004";
                      for (int k = 0; k < 100'000; ++k) line += "(1)";
                      return line + "(1))";
                    }},
        // A self-arc on every vertex: none is without predecessors, so nothing is
        // numbered or decomposed.
        HostileCase{"SelfArcsEverywhere",
                    [] {
                      Arcs arcs;
                      for (uint32_t v = 1; v <= kMaxVertices; ++v) arcs.emplace_back(v, v);
                      const Arcs chain = path(kMaxVertices);
                      arcs.insert(arcs.end(), chain.begin(), chain.end());
                      return graph_text(kMaxVertices, arcs);
                    },
                    Expect::kLine, [] { return text("C(G): 1"); }, Stdout::kPipe, SIZE_MAX, 20, 64},
        // The same but vertex 1: a 65535-deep path of self-loops is walked.
        HostileCase{"SelfArcsOnAllButTheRoot",
                    [] {
                      Arcs arcs;
                      for (uint32_t v = 2; v <= kMaxVertices; ++v) arcs.emplace_back(v, v);
                      const Arcs chain = path(kMaxVertices);
                      arcs.insert(arcs.end(), chain.begin(), chain.end());
                      return graph_text(kMaxVertices, arcs);
                    },
                    Expect::kWellFormed, nullptr, Stdout::kPipe, SIZE_MAX, 20, 64},
        // Rejected input found late or at the limits: the message still points at
        // the right place, and the arcs before it cost no more than they should.
        // (Empty, blank, letters, counts of 0, 65536, -1 and 2^32, a source 0 and
        // targets n + 1 and -1 are rows of the end-to-end Rejected table.)
        HostileCase{
            "ArcOutsideAfterTwoMillionArcs",
            [] { return graph_text(kMaxVertices, random_arcs()) + "0 1\n"; }, Expect::kRejected,
            [] {
              return text("line 2000002, column 1: the arc 0 1 names vertex 0, outside 1..65535");
            },
            Stdout::kPipe, SIZE_MAX, 30, 512},
        HostileCase{
            "SourceOneAboveTheCount", [] { return text("3 4 1"); }, Expect::kRejected,
            [] { return text("line 1, column 3: the arc 4 1 names vertex 4, outside 1..3"); }},
        HostileCase{"SourceMinusOne", [] { return text("3 -1 2"); }, Expect::kRejected,
                    [] {
                      return text(
                          "line 1, column 3: the arc 4294967295 2 names vertex 4294967295, "
                          "outside 1..3");
                    }},
        HostileCase{
            "TargetZero", [] { return text("3 1 2\n\n  3 0"); }, Expect::kRejected,
            [] { return text("line 3, column 3: the arc 3 0 names vertex 0, outside 1..3"); }},
        HostileCase{
            "BothEndpointsOutsideNamesTheSource", [] { return text("3 4 5"); }, Expect::kRejected,
            [] { return text("line 1, column 3: the arc 4 5 names vertex 4, outside 1..3"); }},
        HostileCase{"OneAboveTheLargestCount", [] { return text("65535 65535 65536"); },
                    Expect::kRejected,
                    [] {
                      return text(
                          "line 1, column 7: the arc 65535 65536 names vertex 65536, "
                          "outside 1..65535");
                    }},
        HostileCase{"CountFarBeyond32Bits", [] { return text("99999999999999999999999 1 2"); },
                    Expect::kRejected,
                    [] {
                      return text(
                          "line 1, column 1: the vertex count is above 4294967295; at most "
                          "65535 vertices are supported");
                    }},
        // An expression of about 3^40 characters: the first 100 MB arrive within
        // seconds while the process stays small, because the text is streamed.
        HostileCase{"EndlessExpressionIntoHead", long_expression, Expect::kStreamed, nullptr,
                    Stdout::kPipe, 100'000'000, 20, 64},
        // The same expression into a full disk or a closed standard output: the
        // first failed write ends the run, long before the text would.
        HostileCase{"EndlessExpressionIntoFullDisk", long_expression, Expect::kWriteFailed, nullptr,
                    Stdout::kDevFull, SIZE_MAX, 20, 64},
        HostileCase{"EndlessExpressionIntoClosedOutput", long_expression, Expect::kWriteFailed,
                    nullptr, Stdout::kClosed, SIZE_MAX, 20, 64}),
    [](const testing::TestParamInfo<HostileCase>& row) { return std::string(row.param.name); });

}  // namespace
