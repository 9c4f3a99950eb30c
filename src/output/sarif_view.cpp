/*
 * Streams a SARIF 2.1.0 log piece by piece. The opening, with the tool and its rules, is written
 * once, before the first function's results or at the end if there were none, and it leaves the
 * results array open. Each function then appends one result per finding, and finish closes what is
 * still open. Calls must therefore come as functions first and finish once, last; a run without
 * functions still gives a complete log with an empty results array.
 */
#include "output/sarif_view.h"

#include <array>
#include <string>

#include "analysis/graph_hash.h"
#include "output/text_escapes.h"

namespace {

std::string_view level_words(Level level) {
  switch (level) {
    case Level::kNote:
      return "note";
    case Level::kWarning:
      return "warning";
    case Level::kError:
      return "error";
  }
  return "note";
}

void write_text_object(JsonWriter& json, std::string_view key, std::string_view text) {
  json.key(key).begin_object().key("text").string(text).end_object();
}

// {"physicalLocation": {"artifactLocation": {"uri"}, "region": {lines}}}
void write_physical(JsonWriter& json, std::string_view file, const SourceLines& lines) {
  json.key("physicalLocation").begin_object();
  json.key("artifactLocation").begin_object().key("uri").string(file_uri(file)).end_object();
  if (lines.known()) {
    json.key("region").begin_object().key("startLine").number(uint64_t{lines.first});
    if (lines.last > lines.first) json.key("endLine").number(uint64_t{lines.last});
    json.end_object();
  }
  json.end_object();
}

}  // namespace

void SarifView::begin() {
  // Both function and finish call this, so the flag keeps the opening from being written twice.
  if (begun_) return;
  begun_ = true;
  json_.begin_object();
  json_.key("$schema").string("https://json.schemastore.org/sarif-2.1.0.json");
  json_.key("version").string("2.1.0");
  json_.key("runs").begin_array().begin_object();
  json_.key("tool").begin_object().key("driver").begin_object();
  json_.key("name").string("isomorfismo-cfg");
  json_.key("version").string(ISOMORFISMO_VERSION);
  json_.key("rules").begin_array();
  // Results refer to a rule by its position in this array, using the finding's enum value, so
  // kRules has to stay in the enum's order.
  for (const RuleEntry& rule : kRules) {
    json_.begin_object().key("id").string(rule.key).key("name").string(rule.identifier);
    write_text_object(json_, "shortDescription", rule.name);
    write_text_object(json_, "fullDescription", rule.summary);
    json_.key("defaultConfiguration").begin_object();
    json_.key("level").string(level_words(rule.level)).end_object();
    json_.end_object();
  }
  // Closes the rules, the driver and the tool; the run object stays open for the results.
  json_.end_array().end_object().end_object();
  json_.key("results").begin_array();
}

void SarifView::function(const FunctionAnalysis& r, const Judgement& judgement) {
  begin();
  const bool located = r.location().known();
  const std::string_view file = located ? r.location().file : std::string_view(r.file());
  const std::string digest = graph_hash(r.graph());
  // Counts this function's findings per rule, starting again at zero for each function.
  std::array<size_t, kRules.size()> seen{};
  for (const Finding& f : judgement.findings) {
    const RuleEntry& rule = rule_entry(f.rule);
    // A failing finding is an error unless the function is excused. Otherwise a gate's finding
    // drops to a note, and other rules keep their own level.
    const Level level = f.fails && !judgement.excused ? Level::kError
                        : rule.is_gate                ? Level::kNote
                                                      : rule.level;
    json_.begin_object();
    json_.key("ruleId").string(rule.key);
    json_.key("ruleIndex").number(uint64_t{static_cast<size_t>(f.rule)});
    json_.key("level").string(level_words(level));
    write_text_object(json_, "message", std::string(r.title()) + ": " + f.message);
    json_.key("locations").begin_array().begin_object();
    // The finding's own lines win over the function's; if neither is known, the file stands alone.
    write_physical(json_, file, f.where.known() ? f.where : r.location());
    json_.key("logicalLocations").begin_array().begin_object();
    json_.key("fullyQualifiedName").string(r.title()).key("kind").string("function");
    json_.end_object().end_array();
    json_.end_object().end_array();
    // The blocks where they are, then each arc where it leaves.
    if ((!f.blocks.empty() || !f.arcs.empty()) && !r.lines().empty()) {
      json_.key("relatedLocations").begin_array();
      // The id advances only when a location is written, so blocks without lines leave no gaps in
      // the numbering.
      uint64_t id = 0;
      const auto related = [&](uint32_t v, std::string_view message) {
        const SourceLines lines = r.lines_of(v);
        if (!lines.known()) return;
        json_.begin_object().key("id").number(id++);
        write_physical(json_, lines.file, lines);
        write_text_object(json_, "message", message);
        json_.end_object();
      };
      for (const uint32_t v : f.blocks) related(v, r.block(v));
      for (const Arc& a : f.arcs) {
        // An arc is placed at the block it leaves, and vertex 0 is no block. As a target, 0 is
        // written as "(end)".
        if (a.from == 0) continue;
        related(a.from, "arc " + std::string(r.block(a.from)) + " -> " +
                            (a.to == 0 ? std::string("(end)") : std::string(r.block(a.to))));
      }
      json_.end_array();
    }
    // Stable while the graph is: its digest, the rule, and which of the
    // rule's findings in the function.
    const size_t same_rule = seen[static_cast<size_t>(f.rule)]++;
    json_.key("partialFingerprints").begin_object();
    json_.key("functionGraph/v1")
        .string(digest + ":" + std::string(rule.key) +
                (same_rule == 0 ? "" : ":" + std::to_string(same_rule)))
        .end_object();
    json_.end_object();
  }
}

void SarifView::finish() {
  begin();
  // Closes, in order, the results, the run, the runs array and the log object.
  json_.end_array().end_object().end_array().end_object().end_line();
}
