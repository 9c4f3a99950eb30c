// Writing JSON: values whose commas and nesting the writer keeps, and strings
// that stay valid whatever bytes they hold.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "io/byte_stream.h"
#include "io/json_string.h"

/// Writes one JSON value at a time into a stream, putting the commas and
/// colons where they go: inside an object each value follows its key(),
/// inside an array values follow each other. Misuse (a value without a key
/// in an object, an end without a begin) is the caller's fault, checked by
/// assertions.
class JsonWriter {
 public:
  explicit JsonWriter(BufferedWriter& out) : out_(out) {}

  JsonWriter& begin_object();
  JsonWriter& end_object();
  JsonWriter& begin_array();
  JsonWriter& end_array();
  JsonWriter& key(std::string_view name);

  JsonWriter& string(std::string_view text);
  JsonWriter& number(uint64_t value);
  JsonWriter& number(int64_t value);
  JsonWriter& boolean(bool value);
  JsonWriter& null();
  /// The stream, for a value the caller writes itself (valid JSON, one
  /// value), after the separator it needs: for a text streamed from a store.
  BufferedWriter& raw_value();

  /// Ends a top-level value with a line feed: one value a line.
  void end_line();

 private:
  void separate();

  BufferedWriter& out_;
  struct Level {
    bool object;
    bool empty;
  };
  std::vector<Level> levels_;
  bool after_key_ = false;
};
