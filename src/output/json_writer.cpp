/*
 * Writes JSON straight to the stream and keeps a stack of open objects and arrays to decide where
 * commas go. Values pass through separate() first; key() writes its own comma and sets after_key_,
 * so that the value after it gets none.
 */
#include "output/json_writer.h"

#include <cassert>
#include <string>

// In an array, the first value finds `empty` set and only clears it; the second finds it clear and
// writes a comma. At the top level nothing is written.
void JsonWriter::separate() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (levels_.empty()) return;
  assert(!levels_.back().object && "a value inside an object needs its key first");
  if (!levels_.back().empty) out_.write(",");
  levels_.back().empty = false;
}

JsonWriter& JsonWriter::begin_object() {
  separate();
  out_.write("{");
  // Pushed after separate(), so that the comma and the cleared flag belong to the parent.
  levels_.push_back({/*object=*/true, /*empty=*/true});
  return *this;
}

JsonWriter& JsonWriter::end_object() {
  assert(!levels_.empty() && levels_.back().object && !after_key_ && "no object to end");
  levels_.pop_back();
  out_.write("}");
  return *this;
}

JsonWriter& JsonWriter::begin_array() {
  separate();
  out_.write("[");
  levels_.push_back({/*object=*/false, /*empty=*/true});
  return *this;
}

JsonWriter& JsonWriter::end_array() {
  // No check for a pending key: key() is accepted only in an object.
  assert(!levels_.empty() && !levels_.back().object && "no array to end");
  levels_.pop_back();
  out_.write("]");
  return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
  assert(!levels_.empty() && levels_.back().object && !after_key_ && "a key outside an object");
  if (!levels_.back().empty) out_.write(",");
  levels_.back().empty = false;
  write_json_string(out_, name);
  out_.write(":");
  after_key_ = true;
  return *this;
}

JsonWriter& JsonWriter::string(std::string_view text) {
  separate();
  write_json_string(out_, text);
  return *this;
}

JsonWriter& JsonWriter::number(uint64_t value) {
  separate();
  out_.write(std::to_string(value));
  return *this;
}

JsonWriter& JsonWriter::number(int64_t value) {
  separate();
  out_.write(std::to_string(value));
  return *this;
}

JsonWriter& JsonWriter::boolean(bool value) {
  separate();
  out_.write(value ? "true" : "false");
  return *this;
}

JsonWriter& JsonWriter::null() {
  separate();
  out_.write("null");
  return *this;
}

// Counts as the value written, so the caller must write exactly one.
BufferedWriter& JsonWriter::raw_value() {
  separate();
  return out_;
}

void JsonWriter::end_line() {
  assert(levels_.empty() && !after_key_ && "a line ends after a whole value");
  out_.write("\n");
}
