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
  bool escaped = false;  // quoted, and Graphviz reads it otherwise than `text`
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

  /// The 1-based line of `offset`, which is at or after the last one asked:
  /// the scan counts each line break once.
  uint64_t line_of(size_t offset) {
    line_ += static_cast<uint64_t>(std::count(text_.begin() + static_cast<std::ptrdiff_t>(counted_),
                                              text_.begin() + static_cast<std::ptrdiff_t>(offset),
                                              '\n'));
    counted_ = offset;
    return line_;
  }

  // "..." with \" for a quote and a backslash before a line break joining
  // lines, and "a" + "b" joining strings, as Graphviz reads them. A string
  // with escapes or joins comes as its first piece, marked escaped: only a
  // declared name is read out whole, by unescaped().
  Token quoted(size_t start) {
    bool escaped = false;
    const size_t first_begin = i_ + 1;
    size_t first_end = first_begin;
    i_ = scan_quoted(i_, first_end, escaped, nullptr);
    return {Kind::kId, text_.substr(first_begin, first_end - first_begin), start, true, escaped};
  }

  // The whole text of the quoted token `t`, kept for the scan's life.
  std::string_view unescaped(const Token& t) {
    if (!t.escaped) return t.text;
    std::vector<char> bytes;
    bool escaped = false;
    size_t first_end = 0;
    scan_quoted(t.offset, first_end, escaped, &bytes);
    unescaped_.push_back(std::move(bytes));
    const std::vector<char>& kept = unescaped_.back();
    return {kept.data(), kept.size()};
  }

 private:
  void skip_blanks() { i_ = after_blanks(text_, i_); }

  // From the opening quote at `i`: returns the offset after the string and
  // its joins, the end of its first piece in `first_end`, whether anything
  // was undone in `escaped`, and, when `bytes` is given, what Graphviz reads.
  size_t scan_quoted(size_t i, size_t& first_end, bool& escaped, std::vector<char>* bytes) const {
    const size_t first_begin = i + 1;
    for (;;) {
      ++i;  // the opening quote
      const size_t begin = i;
      while (i < text_.size() && text_[i] != '"') {
        if (text_[i] == '\\' && i + 1 < text_.size()) {
          const char next = text_[i + 1];
          if (next == '"' || next == '\n') {
            escaped = true;
            if (next == '"' && bytes != nullptr) bytes->push_back('"');
            i += 2;
            continue;
          }
          if (next == '\r' && i + 2 < text_.size() && text_[i + 2] == '\n') {
            escaped = true;
            i += 3;
            continue;
          }
        }
        if (bytes != nullptr) bytes->push_back(text_[i]);
        ++i;
      }
      if (begin == first_begin) first_end = i;
      if (i < text_.size()) ++i;  // the closing quote
      // Another string joined by "+"?
      size_t after = i;
      while (after < text_.size() && is_space(text_[after])) ++after;
      if (after >= text_.size() || text_[after] != '+') return i;
      ++after;
      while (after < text_.size() && is_space(text_[after])) ++after;
      if (after >= text_.size() || text_[after] != '"') return i;
      escaped = true;
      i = after;
    }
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
  size_t counted_ = 0;  // line breaks before this offset are in line_
  uint64_t line_ = 1;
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
    declared_.push_back({scanner_.unescaped(name), name.offset, scanner_.line_of(name.offset)});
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
  DotScanner scanner(text, unescaped_);
  Token t = scanner.next();
  while (t.kind != Kind::kEnd) {
    // [strict] (graph | digraph) [name] { body }
    Graph graph{t.offset, text.size(), scanner.line_of(t.offset), {}};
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
  const std::string_view before = text_.substr(0, offset);
  return 1 + static_cast<uint64_t>(std::count(before.begin(), before.end(), '\n'));
}
