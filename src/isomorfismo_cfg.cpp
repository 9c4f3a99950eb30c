// isomorfismo-cfg: the decomposition of every function of the control-flow
// graphs that compilers write, one result per function.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <new>
#include <string>
#include <string_view>

#include "companion/companion.h"
#include "companion/options.h"
#include "io/byte_stream.h"

namespace {

void say(std::string_view message) {
  const std::string line = "isomorfismo-cfg: error: " + std::string(message) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void tell(std::string_view message) {
  const std::string line = "isomorfismo-cfg: " + std::string(message) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

int main(int argc, char** argv) {
  // Under a file-size limit a write that goes past it fails (EFBIG) and is
  // reported like a full disk, instead of the signal ending the process.
  signal(SIGXFSZ, SIG_IGN);
  CfgOptions options;
  try {
    options = parse_options(argc, argv);
  } catch (const UsageError& e) {
    say(e.what());
    std::fputs("usage: isomorfismo-cfg [OPTIONS] [FILE...]  (see isomorfismo-cfg --help)\n",
               stderr);
    return 2;
  }
  try {
    FdSink output(STDOUT_FILENO);
    if (options.help) {
      output.write(kCfgUsage);
      return 0;
    }
    if (options.version) {
      output.write("isomorfismo-cfg " ISOMORFISMO_VERSION "\n");
      return 0;
    }
    const Diagnostics diagnostics{[](const std::string& line) { say(line); },
                                  [](const std::string& line) { tell(line); }};
    return run_companion(options, output, diagnostics);
  } catch (const StreamError& e) {
    say(e.what());
    return 1;
  } catch (const std::bad_alloc&) {
    say("out of memory");
    return 1;
  }
}
