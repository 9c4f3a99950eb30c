// isomorfismo: prints the decomposition of a flow graph into prime structures.
#include <unistd.h>

#include <cstdio>
#include <new>
#include <string_view>

#include "driver/run.h"
#include "io/byte_stream.h"

namespace {

int fail(std::string_view message) {
  std::fputs("isomorfismo: error: ", stderr);
  std::fwrite(message.data(), 1, message.size(), stderr);
  std::fputc('\n', stderr);
  return 1;
}

}  // namespace

int main() {
  try {
    FdSource input(STDIN_FILENO);
    FdSink output(STDOUT_FILENO);
    run(input, output);
    return 0;
  } catch (const InputError& e) {
    return fail(e.what());
  } catch (const StreamError& e) {
    return fail(e.what());
  } catch (const std::bad_alloc&) {
    return fail("out of memory");
  }
}
