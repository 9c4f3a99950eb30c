// Running a piece of work in a child process that cannot outlive its budget
// or its parent.
#pragma once

#include <chrono>
#include <functional>
#include <string>

/// What became of work run in a child.
struct ChildOutcome {
  bool finished = false;  ///< ran to its end within the budget
  std::string failure;    ///< what the work reported, or why it did not finish
};

/// Forks, runs `work` in the child and waits for it, for at most `budget`:
/// a child still running then is killed. The child also dies with the
/// caller, even one killed before it could stop the child itself, and stops
/// on its own shortly after the budget should it lose its parent's watch.
/// `work` returns an empty string or what went wrong, which comes back
/// through a pipe. `timed_out` is the failure given for a child that ran
/// past its budget.
ChildOutcome run_in_child(const std::function<std::string()>& work, std::chrono::seconds budget,
                          const std::string& timed_out);
