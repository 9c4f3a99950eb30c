/*
 * Builds one HTML page with a table of functions that can be filtered and sorted, and a pane for
 * the details of one. For each function it appends a table row to rows_ and a JSON entry to data_,
 * tied together by the function's index. At the end page() joins the two with the style, the
 * script and the drawing code, and the result goes out through AtomicFile. In the browser the
 * script uses a row's index to find its entry, so the two strings must grow in step.
 */
#include "output/html_report.h"

#include <string_view>

#include "io/byte_stream.h"
#include "os/atomic_file.h"
#include "output/json_writer.h"
#include "output/picture.h"
#include "output/prime_words.h"
#include "output/text_escapes.h"
#include "output/tree_view.h"
#include "output/viz_script.h"

namespace {

// The selectors depend on names set elsewhere: the class fails comes from function(), the ids from
// page(), and aria-sort from the script, which draws the arrow by setting it. A name changed on
// one side only loses its styling.
constexpr std::string_view kStyle = R"(
body { font: 14px/1.4 system-ui, sans-serif; margin: 1.5em; color: #222; }
h1 { font-size: 1.3em; }
table { border-collapse: collapse; margin-top: 0.8em; }
th, td { padding: 0.2em 0.7em; border-bottom: 1px solid #ddd; text-align: right; }
th:first-child, td:first-child, th.text, td.text { text-align: left; }
th { cursor: pointer; background: #f3f3f3; position: sticky; top: 0; }
th[aria-sort=ascending]::after { content: " \25B2"; }
th[aria-sort=descending]::after { content: " \25BC"; }
tr.fails td:first-child { color: #b00; font-weight: bold; }
#details { margin-top: 1.5em; border-top: 2px solid #888; }
#picture svg { max-width: 100%; height: auto; }
pre { background: #f8f8f8; padding: 0.8em; overflow: auto; }
)";

// The script takes the list of rows once; filtering only hides rows, and sorting appends the same
// elements again in a new order. A row's data-index never changes, so a click finds the right JSON
// entry after any sort. The first click on a head sorts upwards and the next one downwards, with
// aria-sort as the only record of the direction. Equal keys fall back to the index, which makes
// the order definite. Titles and trees are set through textContent, so that characters in them are
// not read as markup.
constexpr std::string_view kScript = R"(
(function () {
  const data = JSON.parse(document.getElementById('data').textContent);
  const table = document.getElementById('functions');
  const body = table.tBodies[0];
  const rows = Array.from(body.rows);
  const filter = document.getElementById('filter');
  const failing = document.getElementById('failing');
  const count = document.getElementById('count');
  function apply() {
    const words = filter.value.toLowerCase();
    let shown = 0;
    for (const row of rows) {
      const show = (words === '' || row.dataset.name.toLowerCase().includes(words)) &&
                   (!failing.checked || row.classList.contains('fails'));
      row.hidden = !show;
      if (show) shown++;
    }
    count.textContent = shown + ' of ' + rows.length + ' functions';
  }
  filter.addEventListener('input', apply);
  failing.addEventListener('change', apply);
  table.tHead.addEventListener('click', function (event) {
    const th = event.target.closest('th');
    if (!th || !th.dataset.type) return;
    const column = th.cellIndex;
    const descending = th.getAttribute('aria-sort') === 'ascending';
    for (const other of table.tHead.rows[0].cells) other.removeAttribute('aria-sort');
    th.setAttribute('aria-sort', descending ? 'descending' : 'ascending');
    const key = function (row) {
      const text = row.cells[column].textContent;
      return th.dataset.type === 'number' ? Number(text) : text;
    };
    rows.sort(function (a, b) {
      const x = key(a), y = key(b);
      const order = x < y ? -1 : x > y ? 1 : Number(a.dataset.index) - Number(b.dataset.index);
      return descending ? -order : order;
    });
    body.append.apply(body, rows);
  });
  const details = document.getElementById('details');
  const title = document.getElementById('details-title');
  const picture = document.getElementById('picture');
  const tree = document.getElementById('tree');
  body.addEventListener('click', function (event) {
    const button = event.target.closest('button');
    if (!button) return;
    const d = data[Number(button.closest('tr').dataset.index)];
    details.hidden = false;
    title.textContent = d.title;
    tree.textContent = d.tree;
    picture.replaceChildren();
    if (d.dot === null) {
      picture.textContent = d.why;
    } else if (typeof Viz === 'undefined') {
      picture.textContent = 'This page was made without Graphviz for the browser; ' +
                            'isomorfismo-cfg --svg draws the picture.';
    } else {
      picture.textContent = 'Drawing...';
      Viz.instance().then(function (viz) {
        picture.replaceChildren(viz.renderSVGElement(d.dot));
      }).catch(function (error) {
        picture.textContent = 'The picture could not be drawn: ' + error;
      });
    }
    details.scrollIntoView();
  });
  apply();
})();
)";

// In the order in which function() writes its cells. The button's column is not listed: page()
// adds an empty head for it.
constexpr std::string_view kColumns[] = {"function", "source",  "blocks",  "arcs",
                                         "v(G)",     "ev",      "unnamed", "reduced",
                                         "left",     "dropped", "depth",   "findings"};

// JSON inside a script element, which must not end it early: every "<",
// found only inside strings, becomes the escape JSON reads as the same.
std::string json_in_script(std::string_view json) {
  std::string out;
  out.reserve(json.size());
  for (const char c : json) {
    if (c == '<') {
      out += "\\u003c";
    } else {
      out += c;
    }
  }
  return out;
}

// A script's code, which "</script" would end: it becomes "<\/script",
// which JavaScript reads as the same inside a string or an expression.
std::string code_in_script(std::string_view code) {
  std::string out;
  out.reserve(code.size());
  for (size_t i = 0; i < code.size(); ++i) {
    out += code[i];
    // Seven is the length of "/script". Near the end substr returns fewer bytes, which the size
    // test passes over; i + 1 is at most the size, so substr does not throw.
    if (code[i] == '<' && code.substr(i + 1, 7).size() == 7) {
      std::string next(code.substr(i + 1, 7));
      // HTML matches tag names without regard to case, so a lowered copy is compared while the
      // output keeps the code's own letters.
      for (char& ch : next) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
      if (next == "/script") out += '\\';
    }
  }
  return out;
}

// Runs write against a sink in memory and returns the text. The flush must come before the text is
// read, or bytes still in the writer would be lacking.
template <typename Write>
std::string written(Write write) {
  StringSink sink;
  BufferedWriter out(sink);
  write(out);
  out.flush();
  return sink.text();
}

// Takes plain text and escapes it here, so callers must not escape it first. A textual cell gets
// the class that aligns it left.
std::string cell(std::string_view text, bool textual = false) {
  return std::string(textual ? "<td class=\"text\">" : "<td>") + xml_text(text) + "</td>";
}

}  // namespace

void HtmlReport::function(const FunctionAnalysis& r, const Judgement& judgement) {
  const std::string title = function_title(r, settings_);
  const Leftover& left = r.leftover();
  std::string findings;
  for (const Finding& f : judgement.findings) {
    if (!findings.empty()) findings += ' ';
    findings += rule_entry(f.rule).key;
  }
  const bool fails = judgement.fails();
  failing_ += fails;
  // functions_ is still this function's own index here, 0 for the first; it is raised only after
  // the JSON entry is built. The filter searches data-name, so with several inputs a file's name
  // finds its functions too.
  rows_ += "<tr data-index=\"" + std::to_string(functions_) + "\" data-name=\"" + xml_text(title) +
           "\"" + (fails ? " class=\"fails\"" : "") + ">";
  // The cells follow kColumns one for one. The script sorts by a head's position, so a cell out of
  // place would be sorted under another column's name and type.
  rows_ += cell(title, true) + cell(shown_lines(r.location()), true) +
           cell(std::to_string(r.vertices())) + cell(std::to_string(r.arcs())) +
           cell(std::to_string(r.measures().cyclomatic)) +
           cell(std::to_string(r.primes().essential)) +
           cell(largest_unnamed_words(r.primes()), true) +
           cell(left.reduced() ? "yes" : "no", true) + cell(std::to_string(left.arc_count)) +
           cell(std::to_string(left.removed_without_text.size())) +
           cell(std::to_string(r.measures().depth)) + cell(findings, true) +
           "<td><button type=\"button\">show</button></td></tr>\n";

  const std::string tree = written([&](BufferedWriter& out) {
    TreeView view(out, settings_);
    view.function(r, judgement);
  });
  // A graph above the bound gets null for its picture and a reason under "why", which the script
  // shows in the picture's place.
  const bool drawn = r.vertices() <= kMostBlocksToDraw;
  std::string entry = written([&](BufferedWriter& out) {
    JsonWriter json(out);
    json.begin_object().key("title").string(title).key("tree").string(tree).key("dot");
    if (drawn) {
      json.string(picture_of(r));
    } else {
      json.null();
    }
    json.key("why").string(drawn ? ""
                                 : std::to_string(r.vertices()) +
                                       " blocks, too many to draw here; isomorfismo-cfg "
                                       "--dot writes the picture for another tool");
    json.end_object();
  });
  // The comma goes before each entry but the first, so that page() gets a valid JSON array by
  // putting brackets around data_.
  if (functions_++ != 0) data_ += ",\n";
  data_ += json_in_script(entry);
}

void HtmlReport::finish() {
  // Nothing reaches the disk before this call. failure_ becomes empty on success; otherwise the
  // temporary's destructor removes the partial file at the end of the statement.
  failure_ = AtomicFile(file_).write_and_commit(page(/*with_drawing=*/true));
}

// Only reads the collected strings, so it can be called repeatedly. Without the drawing code the
// page still works, and the script shows a notice where a picture would be.
std::string HtmlReport::page(bool with_drawing) const {
  std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  page += "<title>isomorfismo-cfg: " + std::to_string(functions_) + " functions</title>\n";
  page += "<style>" + std::string(kStyle) + "</style>\n</head>\n<body>\n";
  page += "<h1>" + std::to_string(functions_) + " functions, " + std::to_string(failing_) +
          " failing the gates</h1>\n";
  page +=
      "<p><input id=\"filter\" type=\"search\" placeholder=\"Filter by function or file\" "
      "aria-label=\"Filter\"> <label><input type=\"checkbox\" id=\"failing\"> only the failing"
      "</label> <span id=\"count\"></span></p>\n";
  page += "<table id=\"functions\">\n<thead><tr>";
  for (const std::string_view column : kColumns) {
    // These must be the columns whose cells function() marks as textual. The type also picks the
    // sort: as text, 10 would come before 9, and as numbers, "yes" and "no" would both be NaN and
    // fall back to the index.
    const bool textual = column == "function" || column == "source" || column == "unnamed" ||
                         column == "reduced" || column == "findings";
    page += std::string("<th data-type=\"") + (textual ? "text" : "number") + "\"" +
            (textual ? " class=\"text\"" : "") + ">" + std::string(column) + "</th>";
  }
  // The last head has no data-type, so the script ignores clicks on it. rows_ goes in as it is,
  // its texts already escaped by function().
  page += "<th></th></tr></thead>\n<tbody>\n" + rows_ + "</tbody>\n</table>\n";
  // Hidden until the first click on a button, when the script fills it and shows it.
  page +=
      "<div id=\"details\" hidden><h2 id=\"details-title\"></h2><div id=\"picture\"></div>"
      "<pre id=\"tree\"></pre></div>\n";
  // The browser does not run a script element of this type; it only holds the text that the page's
  // script parses.
  page += "<script type=\"application/json\" id=\"data\">[" + data_ + "]</script>\n";
  if (const std::string_view viz = viz_script(); with_drawing && !viz.empty()) {
    page += "<script>" + code_in_script(viz) + "</script>\n";
  }
  // Last in the body, because the script looks up the table, the filter and the data as soon as it
  // runs, and they must have been parsed by then.
  page += "<script>" + std::string(kScript) + "</script>\n</body>\n</html>\n";
  return page;
}
