// The input scripts of replays.
#include "replay_script.h"

#include <cctype>
#include <climits>
#include <fstream>
#include <sstream>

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
  if (text.empty() || text.size() > 9) return false;
  frame = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    frame = frame * 10 + (c - '0');
  }
  return true;
}

bool ParseLine(const std::string& line, ReplaySpan& span, std::string& why) {
  size_t gap = 0;
  while (gap < line.size() && !std::isspace(static_cast<unsigned char>(line[gap]))) ++gap;
  const std::string frames = line.substr(0, gap);
  const std::string actions = Trim(line.substr(gap));
  const size_t dash = frames.find('-');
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
    span.actions |= 1u << action;
  }
  if (!actions.empty() && actions.back() == ',') {
    why = "empty action name";
    return false;
  }
  return true;
}

}  // namespace

int ReplayActionNumber(const std::string& name) {
  for (int action = 1; action <= 12; ++action) {
    if (name == kActionNames[action]) return action;
  }
  return 0;
}

std::uint32_t ReplayScript::ActionsAt(int frame) const {
  std::uint32_t held = 0;
  for (const ReplaySpan& span : spans) {
    if (frame >= span.from && frame <= span.to) held |= span.actions;
  }
  return held;
}

bool ParseReplayScript(const std::string& text, const std::string& name, ReplayScript& script, std::string& error) {
  script.spans.clear();
  std::stringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    const size_t comment = line.find('#');
    if (comment != std::string::npos) line.erase(comment);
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
  return ParseReplayScript(text.str(), path, script, error);
}
