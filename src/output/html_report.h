// One self-contained HTML page of every function: a table to sort and
// filter, and each function's tree and picture on demand.
#pragma once

#include <cstddef>
#include <string>

#include "output/function_view.h"

/// Written to `file` once the last function is in, whole or not at all.
/// The page needs no network and loads no script from outside: its data
/// (each function's tree, and its picture as DOT) and the scripts that
/// sort, filter and draw (Graphviz for the browser, viz.js) are in it. A
/// picture is drawn in the browser only when asked for, so the page costs
/// no layout to write; a function of more than 2000 blocks has none.
class HtmlReport : public FunctionView {
 public:
  HtmlReport(std::string file, const ViewSettings& settings)
      : file_(std::move(file)), settings_(settings) {}
  void function(const FunctionAnalysis& result, const Judgement& judgement) override;
  void finish() override;
  /// The page of the functions so far, with or without the drawing script.
  std::string page(bool with_drawing) const;
  /// Empty when the page was written, else why not.
  const std::string& failure() const { return failure_; }

 private:
  std::string file_;
  ViewSettings settings_;
  std::string rows_;
  std::string data_;  // a JSON array's elements, apart by commas
  size_t functions_ = 0;
  size_t failing_ = 0;
  std::string failure_;
};
