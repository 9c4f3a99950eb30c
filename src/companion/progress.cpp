/*
 * Keeps one line on standard error up to date by returning to its start and writing over it;
 * shown_ records whether a line is there, so clear() writes nothing without one.
 */
#include "companion/progress.h"

#include <unistd.h>

#include <string>

namespace {

// Drops fractions: 75.9 gives 1:15.
std::string minutes(double seconds) {
  const auto whole = static_cast<long>(seconds);
  const long s = whole % 60;
  return std::to_string(whole / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

void say(const std::string& text) {
  if (write(STDERR_FILENO, text.data(), text.size()) < 0) {
    // A progress line that cannot be shown is no failure of the run.
  }
}

}  // namespace

Progress::Progress(bool enabled, size_t total) : enabled_(enabled), total_(total) {}

void Progress::update(size_t done, size_t functions) {
  if (!enabled_) return;
  const auto now = std::chrono::steady_clock::now();
  // The first update and the final one are exempt from the 100 ms limit.
  if (done != total_ && shown_ && now - last_ < std::chrono::milliseconds(100)) return;
  last_ = now;
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  std::string line = "\risomorfismo-cfg: " + std::to_string(done) + "/" + std::to_string(total_) +
                     " units, " + std::to_string(functions) + " functions, " + minutes(elapsed) +
                     " so far";
  // Assumes an even pace: 4 of 12 units in 10 s leave 10 / 4 * 8 = 20 s.
  if (done != 0 && done < total_) {
    line += ", about " +
            minutes(elapsed / static_cast<double>(done) * static_cast<double>(total_ - done)) +
            " left";
  }
  // Erases what a longer line left behind.
  say(line + "\033[K");
  shown_ = true;
}

void Progress::clear() {
  if (!shown_) return;
  say("\r\033[K");
  shown_ = false;
}
