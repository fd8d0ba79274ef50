// The input scripts of replays.
#include "replay_script.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

namespace {

// Actions 1..12 in the order of the bindings.
const char* const kActionNames[13] = {"",      "UP",    "DOWN",  "LEFT",       "RIGHT",       "JUMP", "HAMMER",
                                      "SHOOT", "BOOST", "MAGIC_LEFT", "MAGIC_RIGHT", "MENU", "PAUSE"};

std::string Trim(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

// A frame number: decimal digits only, within int.
bool ParseFrame(const std::string& text, int& frame) {
  // Nine digits reach at most 999999999, which fits an int, so the sum below cannot overflow.
  // Refusing empty text also refuses "-5" and "5-", whose missing half arrives here empty.
  if (text.empty() || text.size() > 9) return false;
  frame = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    frame = frame * 10 + (c - '0');
  }
  return true;
}

// Expects a trimmed, non-empty line without its comment. The frames end at the first white space,
// so a span written "0 - 59" is refused: "- 59" would be read as part of an action name.
bool ParseLine(const std::string& line, ReplaySpan& span, std::string& why) {
  size_t gap = 0;
  while (gap < line.size() && !std::isspace(static_cast<unsigned char>(line[gap]))) ++gap;
  const std::string frames = line.substr(0, gap);
  const std::string actions = Trim(line.substr(gap));
  const size_t dash = frames.find('-');
  // Without a dash, substr(0, npos) is the whole text, and span.to is set from span.from further
  // down.
  if (!ParseFrame(frames.substr(0, dash), span.from) ||
      (dash != std::string::npos && !ParseFrame(frames.substr(dash + 1), span.to))) {
    why = "bad frame span \"" + frames + "\" (FROM or FROM-TO, frames from 0)";
    return false;
  }
  if (dash == std::string::npos) span.to = span.from;
  if (span.to < span.from) {
    why = "span \"" + frames + "\" ends before it starts";
    return false;
  }
  if (actions.empty()) {
    why = "no action after the frames";
    return false;
  }
  span.actions = 0;
  std::stringstream names(actions);
  std::string name;
  while (std::getline(names, name, ',')) {
    const int action = ReplayActionNumber(Trim(name));
    if (action == 0) {
      why = "unknown action \"" + Trim(name) + "\"";
      return false;
    }
    // LEFT,SHOOT sets bits 3 and 7, which makes 0x88. Naming an action twice changes nothing.
    span.actions |= 1u << action;
  }
  // getline yields no last empty field, so "LEFT," gets through the loop and has to be caught
  // here. An empty name in the middle, as in "LEFT,,JUMP", already failed above as an unknown
  // action.
  if (!actions.empty() && actions.back() == ',') {
    why = "empty action name";
    return false;
  }
  return true;
}

// The expectation of a "# expect:" comment (the text after "expect:").
bool ParseExpectation(const std::string& text, ReplayExpectation& e, std::string& why) {
  std::vector<std::string> words;
  std::stringstream split(text);
  for (std::string word; split >> word;) words.push_back(word);
  if (words.size() < 4) {
    why = "an expectation is FRAMES [max|min|delta|changes] COLUMN OP NUMBER [remark]";
    return false;
  }
  // The text is put back together with single spaces, so reports show the expectation without its
  // original spacing.
  e.text = words[0];
  for (size_t i = 1; i < words.size(); ++i) e.text += " " + words[i];
  const std::string& frames = words[0];
  const size_t dash = frames.find('-');
  const std::string first = frames.substr(0, dash);
  const std::string last = dash == std::string::npos ? first : frames.substr(dash + 1);
  const bool fromEnd = first == "end", toEnd = last == "end";
  // "end" may stand alone or after a dash, but not before one: "end-5" sends "end" to ParseFrame,
  // which refuses it.
  if ((!(fromEnd && dash == std::string::npos) && !ParseFrame(first, e.from)) || (!toEnd && !ParseFrame(last, e.to))) {
    why = "bad frame span \"" + frames + "\" (F, F-T or F-end)";
    return false;
  }
  // -1 stands for the last frame, which is unknown until there is a trace; CheckReplayExpectations
  // puts the real number in. For the same reason the order of an F-end span can only be checked
  // there.
  if (fromEnd) e.from = -1;
  if (toEnd) e.to = -1;
  if (e.to >= 0 && e.to < e.from) {
    why = "span \"" + frames + "\" ends before it starts";
    return false;
  }
  // The measure word, when there is one; the rest after the number is a remark.
  static const std::pair<const char*, ReplayExpectation::Measure> kMeasures[] = {
      {"max", ReplayExpectation::Measure::Max},
      {"min", ReplayExpectation::Measure::Min},
      {"delta", ReplayExpectation::Measure::Delta},
      {"changes", ReplayExpectation::Measure::Changes}};
  // next is the index of the column word: 1 for a bare column, 2 after a measure word. A trace
  // column that is itself called "max" could therefore not be named bare.
  size_t next = 1;
  e.measure = ReplayExpectation::Measure::Every;
  for (const auto& [word, measure] : kMeasures) {
    if (words[1] != word) continue;
    e.measure = measure;
    next = 2;
  }
  // With a measure word five words are needed, so "0-9 max x >" passes the first count of four and
  // is refused here, before words[next + 2] would be read past the end.
  if (words.size() < next + 3) {
    why = "an expectation is FRAMES [max|min|delta|changes] COLUMN OP NUMBER [remark]";
    return false;
  }
  e.column = words[next];
  e.op = words[next + 1];
  static const char* const kOps[] = {"=", "!=", "<", "<=", ">", ">="};
  bool knownOp = false;
  for (const char* op : kOps) knownOp = knownOp || e.op == op;
  if (!knownOp) {
    why = "unknown comparison \"" + e.op + "\" (= != < <= > >=)";
    return false;
  }
  const std::string& number = words[next + 2];
  char* end = nullptr;
  e.value = std::strtod(number.c_str(), &end);
  // The whole word must be a number: "12abc" leaves end short of the last character, and "nan",
  // "inf" or "1e999" are not finite.
  if (number.empty() || end != number.c_str() + number.size() || !std::isfinite(e.value)) {
    why = "bad number \"" + number + "\"";
    return false;
  }
  return true;
}

// Anything but the first five operators counts as ">=", which relies on ParseExpectation having
// let only the six known ones through. Equality is exact, but 1.25 still matches a cell "1.250",
// as both come from strtod.
bool Holds(double seen, const std::string& op, double value) {
  if (op == "=") return seen == value;
  if (op == "!=") return seen != value;
  if (op == "<") return seen < value;
  if (op == "<=") return seen <= value;
  if (op == ">") return seen > value;
  return seen >= value;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

// Empty cells in the middle keep their place, so column indexes stay aligned, but a trailing comma
// adds no last cell.
std::vector<std::string> SplitCells(const std::string& row) {
  std::vector<std::string> cells;
  std::stringstream fields(row);
  for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
  return cells;
}

// What an expectation saw over its span of one column's values (the span's
// frames from `from`); empty when it holds.
std::string Judge(const ReplayExpectation& e, const std::vector<double>& values, int from) {
  using Measure = ReplayExpectation::Measure;
  // values must not be empty, since front, back and values[0] are read unchecked; the caller's
  // span check ensures at least one frame. Every reports the first frame that fails and stops.
  switch (e.measure) {
    case Measure::Every:
      for (size_t i = 0; i < values.size(); ++i) {
        if (!Holds(values[i], e.op, e.value)) {
          return "on frame " + std::to_string(from + static_cast<int>(i)) + " " + e.column + " is " + Number(values[i]);
        }
      }
      return "";
    case Measure::Max:
    case Measure::Min: {
      double m = values[0];
      for (double v : values) m = e.measure == Measure::Max ? std::max(m, v) : std::min(m, v);
      return Holds(m, e.op, e.value) ? "" : "it is " + Number(m);
    }
    case Measure::Delta: {
      // Only the two ends count: 10, 14, 12 gives 2.
      const double d = values.back() - values.front();
      return Holds(d, e.op, e.value) ? ""
                                     : "it is " + Number(d) + " (" + Number(values.front()) + " to " +
                                           Number(values.back()) + ")";
    }
    case Measure::Changes: {
      int changes = 0;
      // The first value has nothing before it in the span, so a single frame gives 0 changes, and
      // 1, 1, 2, 1 gives 2.
      for (size_t i = 1; i < values.size(); ++i) changes += values[i] != values[i - 1] ? 1 : 0;
      return Holds(changes, e.op, e.value) ? "" : "it changes " + std::to_string(changes) + " times";
    }
  }
  return "";
}

}  // namespace

std::vector<std::string> CheckReplayExpectations(const std::vector<ReplayExpectation>& expectations,
                                                 const std::string& name, const std::string& header,
                                                 const std::vector<std::string>& rows) {
  std::vector<std::string> failures;
  if (expectations.empty()) return failures;
  const std::vector<std::string> columns = SplitCells(header);
  // The rows' cells as numbers, frame by frame from the first row's frame.
  std::vector<std::vector<double>> table;
  for (const std::string& row : rows) {
    std::vector<double> cells;
    for (const std::string& cell : SplitCells(row)) cells.push_back(std::strtod(cell.c_str(), nullptr));
    table.push_back(cells);
  }
  // (A frame number out of reason counts as 0: the rows are read as numbers whatever they hold.)
  const double first = table.empty() || table[0].empty() ? 0.0 : table[0][0];
  // The range test comes before the cast, because converting a double beyond int is undefined; NaN
  // fails it too and gives 0.
  const int firstFrame = first >= 0 && first <= 1e9 ? static_cast<int>(first) : 0;
  const int lastFrame = firstFrame + static_cast<int>(table.size()) - 1;
  for (const ReplayExpectation& e : expectations) {
    const std::string where = name + ":" + std::to_string(e.line) + ": expect: " + e.text + ": ";
    size_t column = 0;
    while (column < columns.size() && columns[column] != e.column) ++column;
    if (column == columns.size()) {
      failures.push_back(where + "the trace has no column \"" + e.column + "\"");
      continue;
    }
    const int from = e.from < 0 ? lastFrame : e.from, to = e.to < 0 ? lastFrame : e.to;
    // A span that reaches outside the trace is reported, not judged on the part that exists: with
    // frames 0..99, 95-130 fails. "120-end" becomes 120 to 99 and fails as well. Past this test
    // each index into table below is in range.
    if (table.empty() || from < firstFrame || to > lastFrame || from > to) {
      failures.push_back(where + "the replay holds frames " + std::to_string(firstFrame) + ".." +
                         std::to_string(lastFrame) + " only");
      continue;
    }
    std::vector<double> values;
    for (int f = from; f <= to; ++f) {
      // Rows are found by position, counted from the first row's frame number; the numbers in
      // later rows are not looked at, so the rows must be consecutive frames.
      const std::vector<double>& cells = table[static_cast<size_t>(f - firstFrame)];
      values.push_back(column < cells.size() ? cells[column] : 0.0);
    }
    const std::string seen = Judge(e, values, from);
    if (!seen.empty()) failures.push_back(where + seen);
  }
  return failures;
}

// The match is exact, so "jump" gives 0. The search starts at 1 to keep the empty name in slot 0
// from matching.
int ReplayActionNumber(const std::string& name) {
  for (int action = 1; action <= 12; ++action) {
    if (name == kActionNames[action]) return action;
  }
  return 0;
}

// Overlapping spans are joined with OR: with "0-59 RIGHT" and "30 JUMP", frame 30 gives 0x10 |
// 0x20 = 0x30. A frame outside the spans gives 0.
std::uint32_t ReplayScript::ActionsAt(int frame) const {
  std::uint32_t held = 0;
  for (const ReplaySpan& span : spans) {
    if (frame >= span.from && frame <= span.to) held |= span.actions;
  }
  return held;
}

// Stops at the first bad line, leaving in script what was read before it, so the result is only
// complete when this returns true. error is written only on failure.
bool ParseReplayScript(const std::string& text, const std::string& name, ReplayScript& script, std::string& error) {
  script.spans.clear();
  script.expectations.clear();
  std::stringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    const size_t comment = line.find('#');
    // The comment is read before it is cut off, so an expectation may also follow a span on the
    // same line.
    if (comment != std::string::npos) {
      const std::string note = Trim(line.substr(comment + 1));
      if (note.rfind("expect:", 0) == 0) {
        ReplayExpectation expectation{};
        expectation.line = number;
        std::string why;
        if (!ParseExpectation(Trim(note.substr(7)), expectation, why)) {
          error = name + ":" + std::to_string(number) + ": " + why;
          return false;
        }
        script.expectations.push_back(expectation);
      }
      line.erase(comment);
    }
    // Trimming also removes the carriage return of a CRLF line, which the binary read in
    // ReadReplayScript leaves in place.
    line = Trim(line);
    if (line.empty()) continue;
    ReplaySpan span{};
    std::string why;
    if (!ParseLine(line, span, why)) {
      error = name + ":" + std::to_string(number) + ": " + why;
      return false;
    }
    script.spans.push_back(span);
  }
  return true;
}

bool ReadReplayScript(const std::string& path, ReplayScript& script, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot read the input script";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  // The path serves as the script's name, so errors read "path:line: reason". An empty file parses
  // as a script without spans.
  return ParseReplayScript(text.str(), path, script, error);
}
