/*
 * Turns the command line into a CfgOptions. One table gives each long option a short letter or a
 * LongOnly code, getopt_long returns that value, and one switch stores the argument. A bad value
 * throws UsageError at the option that has it, while rules between options wait until the loop has
 * seen them all. State passes through getopt's globals (optind, opterr, optarg, optopt), so two
 * parses must not run at the same time.
 */
#include "companion/options.h"

#include <getopt.h>
#include <unistd.h>

#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>

#include "companion/function_filter.h"

// Written by hand, apart from the option table: a new option needs its text here, an entry in
// kOptions, a case in the switch and, without a short letter, a LongOnly code. Defaults are
// repeated too: 1048576 is the 1 << 20 of CfgOptions::expression_limit.
const char* const kCfgUsage =
    "usage: isomorfismo-cfg [OPTIONS] [FILE...]\n"
    "\n"
    "Reads control-flow graphs (gcc's -fdump-tree-*-graph and LLVM's dot-cfg dumps,\n"
    "any directed Graphviz graph, LLVM IR as .ll or .bc, or isomorfismo's native\n"
    "format) and prints each function's decomposition into prime structures. With\n"
    "no FILE, or for -, reads standard input.\n"
    "\n"
    "  -f, --format=native|dot|llvm\n"
    "                           the input's format (default: told from its content)\n"
    "  -e, --entry=NAME         the entry node of a plain DOT graph (default: the first\n"
    "                           node without predecessors)\n"
    "  -F, --function=NAME      only this function; FILE:NAME in that input only,\n"
    "                           /REGEX/ every name it matches; may be given again\n"
    "      --primes             each function's prime decomposition, the unique tree of\n"
    "                           sequences and primes, and its essential complexity, in\n"
    "                           place of the line; with --dot or --svg, its picture\n"
    "      --no-fold-conditions decompose a compound condition (a && b) as the blocks\n"
    "                           the compiler split it into, not as one decision\n"
    "      --json               one JSON object a line per function, with both trees\n"
    "      --tree               each function's structures and primes as indented trees\n"
    "      --summary[=tsv]      one row per function: blocks, arcs, v(G), essential\n"
    "                           complexity, the largest unnamed prime, whether the single\n"
    "                           pass reduced it, the arcs left, the blocks dropped without\n"
    "                           text, the tree's depth (tab-separated)\n"
    "      --sort=KEY           the summary's rows by KEY, the largest first: name, blocks,\n"
    "                           arcs, v, ev, unnamed, left, dropped, depth\n"
    "      --top=N              only the summary's first N rows\n"
    "      --dot                each function drawn over its graph, as Graphviz DOT\n"
    "      --svg=FILE           that picture of the one function read, laid out, as SVG\n"
    "      --emit-native        write each function's graph in the native format\n"
    "      --csv                one row per function, comma-separated with a header (RFC 4180)\n"
    "      --junit              a JUnit XML report: one test case per function, failed by\n"
    "                           the gates below\n"
    "      --sarif              a SARIF 2.1.0 log of the findings, for code-scanning tools\n"
    "      --html=FILE          one self-contained page of every function: a table to\n"
    "                           sort and filter, each function's tree and picture\n"
    "      --max-essential=N    fail (exit status 3) on a function of essential\n"
    "                           complexity above N\n"
    "      --max-cyclomatic=N   fail on a function of cyclomatic complexity above N\n"
    "      --fail-unreduced     fail on a function the decomposition does not reduce\n"
    "      --baseline=FILE      only functions new or worse than FILE fail the gates\n"
    "      --write-baseline=FILE\n"
    "                           write every function's measures to FILE, for --baseline\n"
    "      --project=DIR|FILE   compile every unit of a compilation database\n"
    "                           (compile_commands.json) for its graphs and read them all;\n"
    "                           a function compiled by several units comes once\n"
    "  -j, --jobs=N             units compiled at once (default: the processors)\n"
    "      --stage=cfg|optimized\n"
    "                           the graphs before optimisation, or after it\n"
    "      --no-plugins         compile gcc's units for their dumps even where\n"
    "                           gcc loads this tool's plugin\n"
    "      --include=GLOB       only the units whose source matches (may be given again)\n"
    "      --exclude=GLOB       no unit whose source matches (may be given again)\n"
    "      --quiet              no progress line on a terminal\n"
    "      --expression-limit=N|none\n"
    "                           the longest expression --json writes, in bytes\n"
    "                           (default: 1048576); a longer one is null\n"
    "  -h, --help               show this and exit\n"
    "  -V, --version            show the version and exit\n"
    "\n"
    "Example: gcc -O0 -c -fdump-tree-cfg-graph foo.c && isomorfismo-cfg foo.c.*t.cfg.dot\n"
    "More: man isomorfismo-cfg\n";

namespace {

// Codes start at 1000, beyond the value of every character, so none can be mistaken for a short
// option or for the ':' and '?' that getopt_long returns. kJson has to stay the smallest, because
// option_error() takes optopt >= kJson for a long option.
enum LongOnly {
  kJson = 1000,
  kEmitNative,
  kTree,
  kSummary,
  kDot,
  kSvg,
  kExpressionLimit,
  kCsv,
  kJunit,
  kSarif,
  kHtml,
  kMaxEssential,
  kMaxCyclomatic,
  kFailUnreduced,
  kBaseline,
  kWriteBaseline,
  kProject,
  kStage,
  kInclude,
  kExclude,
  kQuiet,
  kPrimes,
  kNoFoldConditions,
  kSort,
  kTop,
  kNoPlugins,
};

// What getopt_long refused. It leaves `optopt` at the short option it did
// not know, at the value of a long option given an argument it takes none
// of, and at 0 for a long option it did not know or could not tell apart;
// `last` is the argument it was reading when the option was long.
std::string option_error(const option* options, int optopt, const std::string& last) {
  // -h and -V are known and take no argument, so getopt never refuses them in their short form.
  // Finding 'h' or 'V' in optopt thus means --help=x or --version=x. The other short letters take
  // an argument, and lacking one is reported as ':' instead.
  const bool long_option = optopt == 0 || optopt >= kJson || optopt == 'h' || optopt == 'V';
  // Named from optopt, not from `last`, since the letter may stand inside a cluster: in -hx it is
  // x.
  if (!long_option) return std::string("unknown option '-") + static_cast<char>(optopt) + "'";
  // Cuts off a value, so --quiet=yes becomes --quiet; without '=' find() gives npos and the whole
  // argument is kept.
  const std::string name = last.substr(0, last.find('='));
  if (optopt != 0) return "option " + name + " takes no argument";
  std::string candidates;
  size_t count = 0;
  // The entry with a null name ends the table.
  for (const option* o = options; o->name != nullptr; ++o) {
    // rfind() from position 0 tests for a prefix. substr(2) drops the leading dashes, which a long
    // option has, so it cannot run past the end.
    if (std::string_view(o->name).rfind(std::string_view(name).substr(2), 0) != 0) continue;
    // Candidates come in table order: --pr gives "--project, --primes".
    candidates += std::string(count++ == 0 ? "" : ", ") + "--" + o->name;
  }
  if (count > 1) return "option '" + name + "' is ambiguous: " + candidates;
  return "unknown option '" + name + "'";
}

// A count of bytes, or "none".
std::optional<uint64_t> byte_limit(const std::string& arg) {
  // An empty optional means no limit here, not that the default applies.
  if (arg == "none") return std::nullopt;
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(arg.data(), arg.data() + arg.size(), value);
  // All of the text must be the number: "10k" parses as 10 but stops at the k and is refused.
  // from_chars skips no blanks and takes no plus sign, and a value too large for 64 bits comes
  // back as an error. Unlike in limit(), 0 is accepted.
  if (arg.empty() || error != std::errc() || end != arg.data() + arg.size()) {
    throw UsageError("--expression-limit takes a number of bytes or none, not '" + arg + "'");
  }
  return value;
}

// A gate's limit: a count from 1.
int64_t limit(const std::string& option, const std::string& arg) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(arg.data(), arg.data() + arg.size(), value);
  // Being signed, the value lets "-3" parse, and the test against 1 then refuses it along with 0.
  // Trailing text and overflow are refused as in byte_limit().
  if (arg.empty() || error != std::errc() || end != arg.data() + arg.size() || value < 1) {
    throw UsageError(option + " takes a number from 1, not '" + arg + "'");
  }
  return value;
}

}  // namespace

CfgOptions parse_options(int argc, char** argv) {
  // Begins with the defaults of CfgOptions; an option not given leaves its field as it is there.
  CfgOptions options;
  // As many units at once as the machine has processors.
  if (const long processors = sysconf(_SC_NPROCESSORS_ONLN); processors > 0) {
    // When sysconf() cannot tell, jobs keeps its default of 1. A -j read later replaces either
    // value.
    options.jobs = static_cast<unsigned>(processors);
  }
  // The null third field makes getopt_long return the fourth, which is what the switch below
  // tests. The all-zero entry ends the table, for getopt_long and for option_error() alike.
  static const option kOptions[] = {
      {"format", required_argument, nullptr, 'f'},
      {"entry", required_argument, nullptr, 'e'},
      {"function", required_argument, nullptr, 'F'},
      {"json", no_argument, nullptr, kJson},
      {"emit-native", no_argument, nullptr, kEmitNative},
      {"tree", no_argument, nullptr, kTree},
      {"summary", optional_argument, nullptr, kSummary},
      {"dot", no_argument, nullptr, kDot},
      {"svg", required_argument, nullptr, kSvg},
      {"expression-limit", required_argument, nullptr, kExpressionLimit},
      {"csv", no_argument, nullptr, kCsv},
      {"junit", no_argument, nullptr, kJunit},
      {"sarif", no_argument, nullptr, kSarif},
      {"html", required_argument, nullptr, kHtml},
      {"max-essential", required_argument, nullptr, kMaxEssential},
      {"max-cyclomatic", required_argument, nullptr, kMaxCyclomatic},
      {"fail-unreduced", no_argument, nullptr, kFailUnreduced},
      {"baseline", required_argument, nullptr, kBaseline},
      {"write-baseline", required_argument, nullptr, kWriteBaseline},
      {"project", required_argument, nullptr, kProject},
      {"jobs", required_argument, nullptr, 'j'},
      {"stage", required_argument, nullptr, kStage},
      {"include", required_argument, nullptr, kInclude},
      {"exclude", required_argument, nullptr, kExclude},
      {"quiet", no_argument, nullptr, kQuiet},
      {"primes", no_argument, nullptr, kPrimes},
      {"no-fold-conditions", no_argument, nullptr, kNoFoldConditions},
      {"sort", required_argument, nullptr, kSort},
      {"top", required_argument, nullptr, kTop},
      {"no-plugins", no_argument, nullptr, kNoPlugins},
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {nullptr, 0, nullptr, 0},
  };
  // With 0 rather than 1, glibc also resets its internal state, such as its place within a cluster
  // of short options.
  optind = 0;  // from the start, also when called again
  opterr = 0;  // the caller reports
  for (;;) {
    // ':' first: a missing argument is told from an unknown option.
    const int c = getopt_long(argc, argv, ":f:e:F:j:hV", kOptions, nullptr);
    if (c == -1) break;
    // optarg is null for an option without an argument, and a std::string must not be built from
    // null.
    const std::string arg = optarg != nullptr ? optarg : "";
    switch (c) {
      case 'f':
        if (arg == "native") {
          options.format = InputFormat::kNative;
        } else if (arg == "dot") {
          options.format = InputFormat::kDot;
        } else if (arg == "llvm") {
          options.format = InputFormat::kLlvmIr;
        } else {
          throw UsageError("--format takes native, dot or llvm, not '" + arg + "'");
        }
        break;
      case 'e':
        options.dot.entry = arg;
        break;
      case 'F':
        // A pattern that does not compile is refused here, before any input is read; an empty
        // string means no error.
        if (const std::string error = FunctionFilter::regex_error(arg); !error.empty()) {
          throw UsageError("-F " + arg + ": " + error);
        }
        options.functions.push_back(arg);
        break;
      case kJson:
        // The view options share one field, so the last one given wins: --json --tree shows trees.
        // --emit-native, --svg, --html and --primes have fields of their own and leave the view
        // alone.
        options.view = CfgView::kJson;
        break;
      case kEmitNative:
        options.emit_native = true;
        break;
      case kTree:
        options.view = CfgView::kTree;
        break;
      case kSummary:
        // optarg is tested, not arg, since both --summary and --summary= leave arg empty. Only the
        // first has a null optarg; the second is refused below. As the argument is optional, it
        // must be joined with '=': in "--summary tsv", tsv is taken as a file.
        if (optarg == nullptr) {
          options.view = CfgView::kSummary;
        } else if (arg == "tsv") {
          options.view = CfgView::kSummaryTsv;
        } else {
          throw UsageError("--summary takes tsv or nothing, not '" + arg + "'");
        }
        break;
      case kDot:
        options.view = CfgView::kDot;
        break;
      case kSvg:
        options.svg = arg;
        break;
      case kExpressionLimit:
        // "none" replaces the default limit with an empty optional.
        options.expression_limit = byte_limit(arg);
        break;
      case kCsv:
        options.view = CfgView::kCsv;
        break;
      case kJunit:
        options.view = CfgView::kJunit;
        break;
      case kSarif:
        options.view = CfgView::kSarif;
        break;
      case kHtml:
        options.html = arg;
        break;
      case kMaxEssential:
        // The option's name is passed along only for the error message.
        options.gates.max_essential = limit("--max-essential", arg);
        break;
      case kMaxCyclomatic:
        options.gates.max_cyclomatic = limit("--max-cyclomatic", arg);
        break;
      case kFailUnreduced:
        options.gates.fail_unreduced = true;
        break;
      case kBaseline:
        options.baseline = arg;
        break;
      case kWriteBaseline:
        options.write_baseline = arg;
        break;
      case kProject:
        options.project = arg;
        break;
      case 'j':
        // -j and --jobs share this case, so a bad value is reported under --jobs for both.
        options.jobs = static_cast<unsigned>(limit("--jobs", arg));
        break;
      case kStage:
        if (arg == "cfg") {
          options.stage = GraphStage::kCfg;
        } else if (arg == "optimized") {
          options.stage = GraphStage::kOptimized;
        } else {
          throw UsageError("--stage takes cfg or optimized, not '" + arg + "'");
        }
        break;
      case kInclude:
        // Adds to the list where most options overwrite, so each repeat brings another pattern;
        // --exclude and -F do the same.
        options.include.push_back(arg);
        break;
      case kExclude:
        options.exclude.push_back(arg);
        break;
      case kQuiet:
        options.quiet = true;
        break;
      case kPrimes:
        options.primes = true;
        break;
      case kNoFoldConditions:
        // True by default, and no option turns it back on; plugins works the same way.
        options.fold_conditions = false;
        break;
      case kSort:
        options.sort = summary_key(arg);
        // An empty result means the word is no summary key.
        if (!options.sort) {
          throw UsageError("--sort takes one of " + std::string(kSummaryKeyWords) + ", not '" +
                           arg + "'");
        }
        break;
      case kTop:
        // limit() refuses 0, so a top that is set holds at least one row.
        options.top = static_cast<size_t>(limit("--top", arg));
        break;
      case kNoPlugins:
        options.plugins = false;
        break;
      case 'h':
        // Only noted: parsing goes on, and a bad option after it still throws.
        options.help = true;
        break;
      case 'V':
        options.version = true;
        break;
      case ':':
        // An argument can be missing only at the end of the command line, so the element before
        // optind is the one that holds the option.
        throw UsageError(std::string("option ") + argv[optind - 1] + " needs an argument");
      default:
        // getopt has already stepped past a refused long option, so optind - 1 finds it. Within a
        // cluster of short options it may not have moved on yet, but option_error() does not use
        // the text then.
        throw UsageError(option_error(kOptions, optopt, argv[optind - 1]));
    }
  }
  // glibc's getopt_long moves operands behind the options as it scans, unless POSIXLY_CORRECT is
  // set, so files named between options are found here too, in their own order.
  for (int i = optind; i < argc; ++i) options.files.emplace_back(argv[i]);
  // Checked after the loop so that --top=5 --summary works in either order. The final view
  // decides: --summary --json --top=5 is refused, as the view ended as JSON.
  if ((options.sort || options.top) && options.view != CfgView::kSummary &&
      options.view != CfgView::kSummaryTsv) {
    throw UsageError("--sort and --top order the rows of --summary");
  }
  // "-" is an operand like any other, so --project does not go with standard input either.
  if (!options.project.empty() && !options.files.empty()) {
    throw UsageError("--project reads the units of its database, not files besides it");
  }
  return options;
}
