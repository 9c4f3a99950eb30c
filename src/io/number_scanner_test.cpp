// Unit tests of the number scanner: white space, signs, limits, positions, chunks.
#include "io/number_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "io/byte_stream.h"

namespace {

using Status = NumberScanner::Status;

// Repeats the scanner's private chunk size. If the two differ, the boundary cases below no longer
// put their tokens across a boundary, and may pass without testing it.
constexpr size_t kChunk = 64 * 1024;

// Hands out at most one byte per read, so that every byte starts a chunk.
class TrickleSource : public InputSource {
 public:
  // Keeps only a view, so the bytes must outlive the source.
  explicit TrickleSource(std::string_view bytes) : rest_(bytes) {}
  // Returning 0 tells the scanner that the input is exhausted, after which it does not read again.
  size_t read(char* buffer, size_t capacity) override {
    if (rest_.empty() || capacity == 0) return 0;
    buffer[0] = rest_.front();
    rest_.remove_prefix(1);
    return 1;
  }

 private:
  std::string_view rest_;
};

std::string describe(const NumberScanner::Token& t) {
  switch (t.status) {
    case Status::kNumber:
      return std::to_string(t.value);
    case Status::kEnd:
      return "end";
    case Status::kTooLarge:
      return "too large";
    case Status::kNoDigits:
      // found is -1 at the end of the input, which must be told apart before the cast to char.
      if (t.found < 0) return "no digits at the end";
      return "no digits at '" + std::string(1, static_cast<char>(t.found)) + "'";
  }
  return "?";
}

// Reads up to and including the first token that is not a number.
std::vector<std::string> scan_all(InputSource& source) {
  // Stopping at the first token that is not a number is needed for the loop to end: after "end",
  // or at a letter, next() would return the same token again. Each expected list therefore closes
  // with such a token.
  NumberScanner scanner(source);
  std::vector<std::string> tokens;
  for (;;) {
    const NumberScanner::Token t = scanner.next();
    tokens.push_back(describe(t));
    if (t.status != Status::kNumber) return tokens;
  }
}

// name becomes part of the test's name, so it must be unique and made of letters and digits.
struct ScanCase {
  const char* name;
  std::string input;
  std::vector<std::string> tokens;
};

// GoogleTest finds this overload by argument type and prints the name in place of the input, which
// may be over 64 KiB long.
void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

std::string spaces(size_t count) { return std::string(count, ' '); }

class Scanning : public testing::TestWithParam<ScanCase> {};

TEST_P(Scanning, FromMemory) {
  MemorySource source(GetParam().input);
  EXPECT_EQ(scan_all(source), GetParam().tokens);
}

// Runs the same cases with a refill after every byte, so signs, digits and white space all meet a
// chunk boundary, and the tokens must not change.
TEST_P(Scanning, OneByteAtATime) {
  TrickleSource source(GetParam().input);
  EXPECT_EQ(scan_all(source), GetParam().tokens);
}

// The padded rows place a token by the length of its padding: kChunk - 2 spaces leave room for
// "12" of "123456" in the first chunk, and kChunk - 1 leave room for the sign of "-7" alone, whose
// value is 4294967296 - 7 = 4294967289. Among the limits, "-4294967296" is too large because the
// digits are judged before the sign is applied, while a hundred zeros and a 1 make 1, since
// leading zeros add nothing to the value.
INSTANTIATE_TEST_SUITE_P(
    NumberScanner, Scanning,
    testing::Values(
        ScanCase{"EmptyInputIsTheEnd", "", {"end"}},
        ScanCase{"OnlyWhiteSpaceIsTheEnd", " \t\n\v\f\r", {"end"}},
        ScanCase{"EveryWhiteSpaceSeparates",
                 "1 2\t3\n4\v5\f6\r7\r\n8",
                 {"1", "2", "3", "4", "5", "6", "7", "8", "end"}},
        ScanCase{"TrailingWhiteSpace", "12 \n", {"12", "end"}},
        ScanCase{"PlusSign", "+3 +0", {"3", "0", "end"}},
        ScanCase{"MinusOneWraps", "-1", {"4294967295", "end"}},
        ScanCase{"MinusZeroIsZero", "-0", {"0", "end"}},
        ScanCase{"MinusLargestWrapsToOne", "-4294967295", {"1", "end"}},
        ScanCase{"LargestValue", "4294967295", {"4294967295", "end"}},
        ScanCase{"OneBeyondTheLargest", "4294967296 1", {"too large"}},
        ScanCase{"NegativeBeyondTheLargest", "-4294967296", {"too large"}},
        ScanCase{"VeryLongDigitString", std::string(100, '9'), {"too large"}},
        ScanCase{"LeadingZeros", "007 0004294967295", {"7", "4294967295", "end"}},
        ScanCase{"LongRunOfLeadingZeros", std::string(100, '0') + "1", {"1", "end"}},
        ScanCase{"NumberEndsAtALetter", "3x", {"3", "no digits at 'x'"}},
        ScanCase{"NumberEndsAtADot", "1.5", {"1", "no digits at '.'"}},
        ScanCase{"SignWithoutDigits", "+x", {"no digits at 'x'"}},
        ScanCase{"SignBeforeWhiteSpace", "- 5", {"no digits at ' '"}},
        ScanCase{"TwoSigns", "+-5", {"no digits at '-'"}},
        ScanCase{"SignAtTheEnd", "7 -", {"7", "no digits at the end"}},
        ScanCase{"NumberAcrossTheChunkBoundary", spaces(kChunk - 2) + "123456", {"123456", "end"}},
        ScanCase{"SignLastInTheChunk", spaces(kChunk - 1) + "-7", {"4294967289", "end"}},
        ScanCase{
            "TooLargeAcrossTheChunkBoundary", spaces(kChunk - 5) + "4294967296", {"too large"}},
        ScanCase{"WhiteSpaceAcrossTheChunkBoundary", spaces(kChunk + 10) + "5", {"5", "end"}},
        ScanCase{
            "LetterFirstInTheNextChunk", spaces(kChunk - 1) + "3x", {"3", "no digits at 'x'"}}),
    [](const testing::TestParamInfo<ScanCase>& row) { return std::string(row.param.name); });

// Has the equality and the output operator that EXPECT_EQ needs to compare lists of positions and
// print them when they differ.
struct Where {
  uint64_t line;
  uint64_t column;
  bool operator==(const Where& o) const { return line == o.line && column == o.column; }
};

std::ostream& operator<<(std::ostream& os, const Where& w) {
  return os << w.line << ':' << w.column;
}

// A token that is no number is still recorded before the loop stops, so the place of a bad byte
// can be checked; the end of the input is not.
std::vector<Where> positions(std::string_view input) {
  MemorySource source(input);
  NumberScanner scanner(source);
  std::vector<Where> out;
  for (;;) {
    const NumberScanner::Token t = scanner.next();
    if (t.status == Status::kEnd) return out;
    out.push_back({t.where.line, t.where.column});
    if (t.status != Status::kNumber) return out;
  }
}

// The 7 follows two spaces and stands in column 3. The x follows a tab, which counts as one
// column, so it stands in column 2.
TEST(NumberScanner, PositionsAreLineAndByteColumn) {
  // A carriage return is white space within its line; only \n starts a line.
  EXPECT_EQ(positions("12\n  7\r\n\tx"), (std::vector<Where>{{1, 1}, {2, 3}, {3, 2}}));
}

TEST(NumberScanner, PositionsCountAcrossChunks) {
  // The first digit follows kChunk - 2 spaces, in column kChunk - 1. Six digits fill the columns
  // up to kChunk + 4 and a space takes the next, which puts the 8 in column kChunk + 6.
  EXPECT_EQ(positions(spaces(kChunk - 2) + "123456 8"),
            (std::vector<Where>{{1, kChunk - 1}, {1, kChunk + 6}}));
  // Here the last line begins in the second chunk, so its columns come out right only if the line
  // start is kept as an offset into the whole input.
  EXPECT_EQ(positions(std::string(kChunk + 100, '\n') + "  5 y"),
            (std::vector<Where>{{kChunk + 101, 3}, {kChunk + 101, 5}}));
}

// Messages quote a number as it was typed, and the value it stands for when
// that reads otherwise.
TEST(NumberScanner, TokensKnowHowTheyWereTyped) {
  // typed() rebuilds the text from sign, digit count and magnitude: "007" has 3 digits and
  // magnitude 7, so two zeros are put back. A number too large has no value to add, so both forms
  // agree. The last row splits "-123456" after "-12", and 4294967296 - 123456 = 4294843840.
  const struct {
    std::string input;
    std::string typed;
    std::string quoted;
  } kCases[] = {
      {"12", "12", "12"},
      {"-2", "-2", "-2 (4294967294)"},
      {"+3", "+3", "+3 (3)"},
      {"007", "007", "007 (7)"},
      {"-0", "-0", "-0 (0)"},
      {"4294967296", "4294967296", "4294967296"},
      {std::string(25, '9'), "a number of 25 digits", "a number of 25 digits"},
      {spaces(kChunk - 3) + "-123456", "-123456", "-123456 (4294843840)"},
  };
  for (const auto& c : kCases) {
    MemorySource source(c.input);
    NumberScanner scanner(source);
    const NumberScanner::Token t = scanner.next();
    // A failure prints the input's length, as one input is almost a whole chunk of spaces.
    EXPECT_EQ(t.typed(), c.typed) << c.input.size();
    EXPECT_EQ(t.quoted(), c.quoted) << c.input.size();
  }
}

TEST(NumberScanner, TellsEmptyFromBlankInput) {
  MemorySource empty("");
  NumberScanner from_empty(empty);
  // next() has to run first: the constructor reads nothing, so saw_input() would be false for any
  // source before it.
  EXPECT_EQ(from_empty.next().status, Status::kEnd);
  EXPECT_FALSE(from_empty.saw_input());

  MemorySource blank(" \n");
  NumberScanner from_blank(blank);
  EXPECT_EQ(from_blank.next().status, Status::kEnd);
  // Still true after the final empty read, because the bytes of earlier chunks stay counted.
  EXPECT_TRUE(from_blank.saw_input());
}

}  // namespace
