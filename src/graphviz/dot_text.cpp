#include "graphviz/dot_text.h"

#include <algorithm>
#include <string>

#include "io/ascii.h"
#include "io/leading_text.h"

namespace {

enum class Kind { kId, kPunct, kEnd };

struct Token {
  Kind kind;
  std::string_view text;  // an identifier's text, unquoted, or the punctuation
  size_t offset;
  bool quoted;
};

bool is_id_char(char c) {
  return is_letter(c) || is_digit(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

bool is_keyword(std::string_view word, std::string_view keyword) {
  if (word.size() != keyword.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    const char c =
        word[i] >= 'A' && word[i] <= 'Z' ? static_cast<char>(word[i] - 'A' + 'a') : word[i];
    if (c != keyword[i]) return false;
  }
  return true;
}

}  // namespace

namespace {

// The tokens of the text, one at a time, skipping what the grammar skips.
class DotScanner {
 public:
  DotScanner(std::string_view text, std::vector<std::vector<char>>& unescaped)
      : text_(text), unescaped_(unescaped), i_(start_of_content(text)) {}

  Token next() {
    skip_blanks();
    if (i_ >= text_.size()) return {Kind::kEnd, {}, text_.size(), false};
    const size_t start = i_;
    const char c = text_[i_];
    if (c == '"') return quoted(start);
    if (c == '<') return html(start);
    if (is_id_char(c) || c == '.' || c == '-') {
      if (c == '-' && i_ + 1 < text_.size() && (text_[i_ + 1] == '>' || text_[i_ + 1] == '-')) {
        i_ += 2;
        return {Kind::kPunct, text_.substr(start, 2), start, false};
      }
      ++i_;
      while (i_ < text_.size() && (is_id_char(text_[i_]) || text_[i_] == '.')) ++i_;
      return {Kind::kId, text_.substr(start, i_ - start), start, false};
    }
    ++i_;
    return {Kind::kPunct, text_.substr(start, 1), start, false};
  }

 private:
  void skip_blanks() { i_ = after_blanks(text_, i_); }

  // "..." with \" for a quote and a backslash before a line break joining
  // lines, and "a" + "b" joining strings, as Graphviz reads them.
  Token quoted(size_t start) {
    std::vector<char> bytes;
    bool changed = false;
    size_t first_begin = i_ + 1;
    size_t first_end = first_begin;
    for (;;) {
      ++i_;  // the opening quote
      const size_t begin = i_;
      while (i_ < text_.size() && text_[i_] != '"') {
        if (text_[i_] == '\\' && i_ + 1 < text_.size()) {
          const char escaped = text_[i_ + 1];
          if (escaped == '"' || escaped == '\n') {
            changed = true;
            if (escaped == '"') bytes.push_back('"');
            i_ += 2;
            continue;
          }
          if (escaped == '\r' && i_ + 2 < text_.size() && text_[i_ + 2] == '\n') {
            changed = true;
            i_ += 3;
            continue;
          }
        }
        bytes.push_back(text_[i_++]);
      }
      if (begin == first_begin) first_end = i_;
      if (i_ < text_.size()) ++i_;  // the closing quote
      // Another string joined by "+"?
      size_t after = i_;
      while (after < text_.size() && is_space(text_[after])) ++after;
      if (after >= text_.size() || text_[after] != '+') break;
      ++after;
      while (after < text_.size() && is_space(text_[after])) ++after;
      if (after >= text_.size() || text_[after] != '"') break;
      changed = true;
      i_ = after;
    }
    if (!changed)
      return {Kind::kId, text_.substr(first_begin, first_end - first_begin), start, true};
    unescaped_.push_back(std::move(bytes));
    const std::vector<char>& kept = unescaped_.back();
    return {Kind::kId, std::string_view(kept.data(), kept.size()), start, true};
  }

  // <...> with its brackets nested: the text between the outer ones.
  Token html(size_t start) {
    int depth = 0;
    for (; i_ < text_.size(); ++i_) {
      if (text_[i_] == '<') ++depth;
      if (text_[i_] == '>' && --depth == 0) break;
    }
    const size_t end = std::min(i_, text_.size());
    if (i_ < text_.size()) ++i_;
    return {Kind::kId, text_.substr(start + 1, end - start - 1), start, true};
  }

  std::string_view text_;
  std::vector<std::vector<char>>& unescaped_;
  size_t i_;
};

// Reads the statements of one graph's body, recording its node statements.
class BodyReader {
 public:
  BodyReader(DotScanner& scanner, std::vector<DotText::Graph::Declared>& declared)
      : scanner_(scanner), declared_(declared) {}

  /// After the graph's opening brace: returns the token after its closing
  /// brace's, or the end.
  void read(size_t& end_offset) {
    int depth = 1;
    Token t = scanner_.next();
    while (t.kind != Kind::kEnd) {
      if (is_punct(t, "}")) {
        end_offset = t.offset + 1;
        if (--depth == 0) return;
        t = after_operand();
        continue;
      }
      if (is_punct(t, "{")) {
        ++depth;
        t = scanner_.next();
        continue;
      }
      if (is_punct(t, ";") || is_punct(t, ",")) {
        t = scanner_.next();
        continue;
      }
      if (t.kind == Kind::kId && !t.quoted &&
          (is_keyword(t.text, "node") || is_keyword(t.text, "edge") ||
           is_keyword(t.text, "graph"))) {
        t = scanner_.next();
        if (is_punct(t, "[")) t = skip_attributes();
        continue;
      }
      if (t.kind == Kind::kId && !t.quoted && is_keyword(t.text, "subgraph")) {
        t = scanner_.next();
        if (t.kind == Kind::kId) t = scanner_.next();
        continue;  // its body's brace, or an edge that names it
      }
      if (t.kind == Kind::kId) {
        t = statement(t);
        continue;
      }
      t = scanner_.next();  // anything else: Graphviz accepted the text
    }
    end_offset = std::string_view::npos;
  }

 private:
  static bool is_punct(const Token& t, std::string_view p) {
    return t.kind == Kind::kPunct && t.text == p;
  }

  Token skip_attributes() {
    Token t = scanner_.next();
    while (t.kind != Kind::kEnd && !is_punct(t, "]")) t = scanner_.next();
    return scanner_.next();
  }

  // After a node's name: its port, ":port[:compass]".
  Token skip_port(Token t) {
    while (is_punct(t, ":")) {
      t = scanner_.next();
      if (t.kind == Kind::kId) t = scanner_.next();
    }
    return t;
  }

  // A statement that begins with a name: "a = b", an edge "a -> b ...", or
  // a node statement "a [...]" or "a".
  Token statement(const Token& name) {
    Token t = scanner_.next();
    if (is_punct(t, "=")) {
      t = scanner_.next();
      return t.kind == Kind::kId ? scanner_.next() : t;
    }
    t = skip_port(t);
    if (is_punct(t, "->") || is_punct(t, "--")) return edge_rest(t);
    declared_.push_back({name.text, name.offset});
    return is_punct(t, "[") ? skip_attributes() : t;
  }

  // After an edge's first operand: the other operands, then attributes.
  Token edge_rest(Token t) {
    while (is_punct(t, "->") || is_punct(t, "--")) {
      t = scanner_.next();
      if (t.kind == Kind::kId && !t.quoted && is_keyword(t.text, "subgraph")) {
        t = scanner_.next();
        if (t.kind == Kind::kId) t = scanner_.next();
      }
      if (is_punct(t, "{")) return t;  // a subgraph operand: the body reader goes on
      if (t.kind == Kind::kId) t = skip_port(scanner_.next());
    }
    return is_punct(t, "[") ? skip_attributes() : t;
  }

  // After a subgraph's closing brace: an edge may go on from it.
  Token after_operand() {
    const Token t = scanner_.next();
    if (is_punct(t, "->") || is_punct(t, "--")) return edge_rest(t);
    return t;
  }

  DotScanner& scanner_;
  std::vector<DotText::Graph::Declared>& declared_;
};

}  // namespace

DotText::DotText(std::string_view text) : text_(text) {
  line_starts_.push_back(0);
  for (size_t i = text.find('\n'); i != std::string_view::npos; i = text.find('\n', i + 1)) {
    line_starts_.push_back(i + 1);
  }
  DotScanner scanner(text, unescaped_);
  Token t = scanner.next();
  while (t.kind != Kind::kEnd) {
    // [strict] (graph | digraph) [name] { body }
    Graph graph{t.offset, text.size(), {}};
    while (t.kind != Kind::kEnd && !(t.kind == Kind::kPunct && t.text == "{")) t = scanner.next();
    if (t.kind == Kind::kEnd) {
      graphs_.push_back(std::move(graph));
      break;
    }
    size_t end = std::string_view::npos;
    BodyReader(scanner, graph.declared).read(end);
    graph.end = end == std::string_view::npos ? text.size() : end;
    graphs_.push_back(std::move(graph));
    if (end == std::string_view::npos) break;
    t = scanner.next();
  }
}

uint64_t DotText::line_at(size_t offset) const {
  const auto after = std::upper_bound(line_starts_.begin(), line_starts_.end(), offset);
  return static_cast<uint64_t>(after - line_starts_.begin());
}
