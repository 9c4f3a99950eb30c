/*
 * Collects the test cases as text in cases_ while counting tests and failures, since the counts
 * stand in the opening tags. Nothing reaches the stream until finish(), which has to run once,
 * after the last function.
 */
#include "output/junit_view.h"

#include "output/text_escapes.h"

void JunitView::function(const FunctionAnalysis& r, const Judgement& judgement) {
  ++tests_;
  const SourceLines& where = r.location();
  cases_ +=
      "    <testcase classname=\"" + xml_text(r.file()) + "\" name=\"" + xml_text(r.title()) + "\"";
  if (where.known()) {
    cases_ += " file=\"" + xml_text(where.file) + "\" line=\"" + std::to_string(where.first) + "\"";
  }
  std::string failing, other;
  for (const Finding& f : judgement.findings) {
    // An excused function has no failing findings: they all move to the other list and are still
    // reported, without counting as a failure.
    std::string& list = f.fails && !judgement.excused ? failing : other;
    list += std::string(rule_entry(f.rule).key) + ": " + f.message + "\n";
  }
  if (failing.empty() && other.empty()) {
    cases_ += "/>\n";
    return;
  }
  cases_ += ">\n";
  if (!failing.empty()) {
    ++failures_;
    // The message is the first finding's first line; find() always succeeds, as each finding is
    // added with a line feed.
    cases_ += "      <failure message=\"" + xml_text(failing.substr(0, failing.find('\n'))) +
              "\" type=\"gate\">" + xml_text(failing) + "</failure>\n";
  }
  if (!other.empty()) cases_ += "      <system-out>" + xml_text(other) + "</system-out>\n";
  cases_ += "    </testcase>\n";
}

void JunitView::finish() {
  const std::string counts =
      " tests=\"" + std::to_string(tests_) + "\" failures=\"" + std::to_string(failures_) + "\"";
  out_.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  out_.write("<testsuites name=\"isomorfismo-cfg\"" + counts + ">\n");
  out_.write("  <testsuite name=\"isomorfismo-cfg\"" + counts + " errors=\"0\" skipped=\"0\">\n");
  out_.write(cases_);
  out_.write("  </testsuite>\n</testsuites>\n");
}
