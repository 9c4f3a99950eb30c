// Reads standard input as the tool does and only tokenizes it: the baseline
// that a whole run is measured against.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "io/byte_stream.h"
#include "io/number_scanner.h"

int main() {
  FdSource input(STDIN_FILENO);
  NumberScanner scanner(input);
  uint64_t count = 0, sum = 0;
  for (NumberScanner::Token t = scanner.next(); t.status == NumberScanner::Status::kNumber;
       t = scanner.next()) {
    ++count;
    sum += t.value;
  }
  std::printf("%llu numbers, sum %llu\n", static_cast<unsigned long long>(count),
              static_cast<unsigned long long>(sum));
  return 0;
}
