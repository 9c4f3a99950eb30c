// The flow graphs of one compilation unit as the compiler plugins record them
// in the objects they compile: a small, versioned, self-delimiting encoding.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "io/function_graph.h"
#include "io/input_error.h"

/// The section of an object that holds the payloads.
inline constexpr std::string_view kRecordSection = ".isomorfismo";

/// Every payload begins with this word, then its version (16 bits), 16 bits
/// that are zero, and the length of what follows (32 bits), each
/// little-endian. A reader that does not know a version skips its payload by
/// its length, so later versions can change everything after the header.
inline constexpr std::string_view kRecordMagic = "ISOg";
inline constexpr uint16_t kRecordVersion = 1;
inline constexpr size_t kRecordHeaderBytes = 12;

/// What a payload says of the compile that wrote it.
struct RecordedUnit {
  std::string_view producer;      ///< the compiler and its version, "gcc 12.2.0"
  std::string_view stage;         ///< which graphs: "cfg", "optimized", "pipeline-start"
  std::string_view directory;     ///< the compile's working directory
  std::string_view source;        ///< the unit's main source file, as the compiler was given it
  std::string_view payload = {};  ///< as read: the payload's bytes, its header included
};

/// Builds one unit's payload, function by function. Names and file names are
/// written once each and referred to after; numbers are LEB128.
class GraphRecordWriter {
 public:
  explicit GraphRecordWriter(const RecordedUnit& unit);

  /// Appends `function`. Precondition: its arcs lie in 1..vertex_count, it
  /// has a block name per vertex, and lines per vertex or none. A function
  /// of more than kMaxVertices blocks is written as its name and its size
  /// alone, which the reader reports.
  void add(const FunctionGraph& function);
  size_t functions() const { return functions_; }
  /// The payload: the header, then the unit and its functions.
  std::string finish();

 private:
  void number(uint64_t value);
  void text(std::string_view text);
  void lines(const SourceLines& lines);

  std::string bytes_;
  std::unordered_map<std::string, uint32_t> texts_;
  size_t functions_ = 0;
};

/// What a reader of payloads hands on: each unit, then its functions.
class RecordSink : public FunctionSink {
 public:
  /// A payload begins; the functions that follow are of this unit.
  virtual void unit(const RecordedUnit& unit) = 0;
  /// A payload that cannot be read: of a version this reader does not
  /// know, or malformed (the functions before the fault were handed on).
  /// The next payload is read all the same.
  virtual void payload_failed(const InputError& why) = 0;
};

/// Reads every payload of `bytes`, the contents of one section: one unit's
/// payload, or many one after another as a linker concatenates them, zero
/// bytes of alignment allowed between them. Each function's block names,
/// files and its own name are views into one table that the functions
/// share. Never reads outside `bytes`, and allocates no more than the bytes
/// can describe. Throws InputError, naming the byte offset, where no payload
/// header is found (the bytes are not payloads, or a length is wrong, so
/// that nothing after it can be found); the payloads before it are handed on.
void read_graph_records(std::string_view bytes, RecordSink& sink);
