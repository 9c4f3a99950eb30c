#include "graphviz/cgraph_reader.h"

#include <charconv>
#include <cstdint>
#include <cstring>

#include "io/input_error.h"

namespace {

// cgraph hands its messages to a function without a context: this points it
// at the reader reading now. The level comes first ("Error" or "Warning"),
// then the text, perhaps in pieces; only errors are kept, so that a warning
// before the error that stopped the parse does not stand in for it.
std::string* g_errors = nullptr;
bool g_in_warning = false;

int keep_error(char* message) {
  const std::string_view piece(message);
  if (piece == "Warning" || piece == "Error") g_in_warning = piece == "Warning";
  if (!g_in_warning && g_errors != nullptr) *g_errors += message;
  return 0;
}

// cgraph's message, "Error: syntax error in line 3 near ';'", as an error at
// that line: "syntax error near ';'".
InputError syntax_error(std::string message) {
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  if (message.rfind("Error: ", 0) == 0) message.erase(0, 7);
  if (const size_t newline = message.find('\n'); newline != std::string::npos) {
    message.resize(newline);  // the echo of a string it was scanning
  }
  static constexpr std::string_view kLine = " in line ";
  const size_t at = message.find(kLine);
  if (at != std::string::npos) {
    const char* digits = message.data() + at + kLine.size();
    uint64_t line = 0;
    const auto [end, error] = std::from_chars(digits, message.data() + message.size(), line);
    if (error == std::errc() && end != digits) {
      const size_t rest = static_cast<size_t>(end - message.data());
      return InputError(message.substr(0, at) + message.substr(rest), TextPosition{line, 0});
    }
  }
  if (message.empty()) message = "not a DOT graph";
  return InputError(message);
}

}  // namespace

int CgraphReader::read_piece(void* chan, char* buffer, int size) {
  auto* channel = static_cast<Channel*>(chan);
  const size_t n = std::min(static_cast<size_t>(size), channel->text.size() - channel->position);
  std::memcpy(buffer, channel->text.data() + channel->position, n);
  channel->position += n;
  return static_cast<int>(n);
}

CgraphReader::CgraphReader(std::string_view text)
    : channel_{text}, io_(AgIoDisc), discipline_{&AgMemDisc, &AgIdDisc, &io_} {
  io_.afread = read_piece;
  agreadline(1);  // lines count from the start of this text
  agseterrf(keep_error);
  agreseterrors();
  g_errors = &errors_;
  g_in_warning = false;
}

CgraphReader::~CgraphReader() { g_errors = nullptr; }

GraphHandle CgraphReader::next() {
  GraphHandle g(agread(&channel_, &discipline_));
  if (agerrors() != 0) throw syntax_error(errors_);
  return g;
}
