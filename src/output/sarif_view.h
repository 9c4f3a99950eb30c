// A SARIF 2.1.0 log of the findings, for code-scanning services.
#pragma once

#include <cstddef>

#include "io/byte_stream.h"
#include "output/function_view.h"
#include "output/json_writer.h"

/// One run of the tool: its driver with one rule a kind of finding, then a
/// result a finding, streamed as the functions come. A result names its
/// function (a logical location), where it is in the source when the input
/// says (else the input file), and the blocks involved with their lines as
/// related locations. Its level is "error" when it fails a gate, else its
/// rule's ("note" for a gate's finding that a baseline excuses).
class SarifView : public FunctionView {
 public:
  explicit SarifView(BufferedWriter& out) : json_(out) {}
  void function(const FunctionAnalysis& result, const Judgement& judgement) override;
  void finish() override;

 private:
  void begin();
  JsonWriter json_;
  bool begun_ = false;
};
