/*
 * Stores accepted functions as lines of six tab-separated fields and compares later results with
 * them. Reading fills entries_, which excuses searches by file and name; adding fills in_order_,
 * which text writes out. The two stores stay apart: an added function excuses nothing, and an
 * entry that was read is not written back.
 */
#include "companion/baseline.h"

#include <algorithm>
#include <sstream>

#include "analysis/graph_hash.h"
#include "io/whole_file.h"

namespace {

constexpr std::string_view kHeader =
    "# isomorfismo-cfg baseline 1: file, function, graph digest, essential, cyclomatic, "
    "reduced\n";

// A name on one field: tab, line feed and backslash escaped.
std::string escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\\') {
      // The escape character is itself escaped, so that a backslash followed by t in a name does
      // not come back as a tab.
      out += "\\\\";
    } else {
      out += c;
    }
  }
  return out;
}

// Reverses escaped. A backslash before any character other than t or n yields that character, and
// a lone backslash at the end is kept.
std::string unescaped(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 1 < field.size()) {
      const char c = field[++i];
      out += c == 't' ? '\t' : c == 'n' ? '\n' : c;
      continue;
    }
    out += field[i];
  }
  return out;
}

// Keeps empty fields: two tabs in a row give an empty one between them, and a line with n tabs
// gives n + 1 fields.
std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  fields.push_back(line.substr(start));
  return fields;
}

}  // namespace

std::pair<std::string, std::string> Baseline::key_of(const FunctionAnalysis& r) {
  // Prefers the source file to the input file, so the key holds when the same source reaches the
  // tool through a differently named input.
  const std::string file =
      r.location().known() ? std::string(r.location().file) : std::string(r.file());
  return {file, std::string(r.title())};
}

Baseline::Entry Baseline::entry_of(const FunctionAnalysis& r) {
  return {graph_hash(r.graph()), r.primes().essential, r.measures().cyclomatic,
          r.leftover().reduced()};
}

std::string Baseline::read(const std::string& file) {
  std::string failure;
  const std::optional<std::string> text = read_whole_file(file, failure);
  if (!text) return failure;
  std::istringstream lines(*text);
  size_t number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    // Skipped lines are still counted, so the number in an error matches the file. The header
    // written by text starts with # and is passed over here.
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = fields_of(line);
    const auto bad = [&] { return file + ":" + std::to_string(number) + ": not a baseline line"; };
    if (f.size() != 6 || (f[5] != "yes" && f[5] != "no")) return bad();
    Entry e{f[2], 0, 0, f[5] == "yes"};
    try {
      e.essential = std::stoll(f[3]);
      e.cyclomatic = std::stoll(f[4]);
    } catch (const std::exception&) {
      return bad();
    }
    // The same key may occur on several lines, and each entry is kept. Entries stored before a bad
    // line remain.
    entries_[{unescaped(f[0]), unescaped(f[1])}].push_back(e);
  }
  return "";
}

bool Baseline::excuses(const FunctionAnalysis& r) const {
  const auto found = entries_.find(key_of(r));
  if (found == entries_.end()) return false;
  const Entry now = entry_of(r);
  for (const Entry& then : found->second) {
    if (then.digest == now.digest) return true;
    // One entry has to cover all three measures by itself. Against essential 3, cyclomatic 10,
    // reduced yes, a result of 3, 9, yes is excused, while 3, 11, yes is not, unless the digest is
    // the same.
    if (now.essential <= then.essential && now.cyclomatic <= then.cyclomatic &&
        (now.reduced || !then.reduced)) {
      return true;
    }
  }
  return false;
}

void Baseline::add(const FunctionAnalysis& r) { in_order_.emplace_back(key_of(r), entry_of(r)); }

std::string Baseline::text() const {
  std::string out(kHeader);
  for (const auto& [key, e] : in_order_) {
    out += escaped(key.first) + "\t" + escaped(key.second) + "\t" + e.digest + "\t" +
           std::to_string(e.essential) + "\t" + std::to_string(e.cyclomatic) + "\t" +
           (e.reduced ? "yes" : "no") + "\n";
  }
  return out;
}
