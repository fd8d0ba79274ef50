/*
 * Turns the trace lines of one call into compact strings for comparison: a selection line sets the
 * current cell, and the draw lines after it are labelled with that cell until another selection
 * comes. DrawsOf then narrows such a list by prefix.
 */
#include "sprite_draw_trace.h"

#include <cstdio>
#include <cstring>

#include "test_support.h"

std::vector<std::string> SpriteDraws(const std::function<void()>& call) {
  std::vector<std::string> draws;
  std::string cell;
  for (const std::string& line : TraceSpriteCalls(call)) {
    if (line.rfind("SelectSpriteSource ", 0) == 0) {
      cell = line.substr(std::strlen("SelectSpriteSource "));
      continue;
    }
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, blend = 0, alpha = 0, r = 0, g = 0, b = 0;
    double scale = 0;
    const char* look = std::strstr(line.c_str(), "blend=");
    // Anything without all five blend and colour numbers is dropped here, before its shape is
    // looked at.
    if (!look || std::sscanf(look, "blend=%d,%d colour=%d,%d,%d", &blend, &alpha, &r, &g, &b) != 5) continue;
    char text[200];
    if (std::sscanf(line.c_str(), "DrawImageStretched %d %d %d %d", &x1, &y1, &x2, &y2) == 4) {
      std::snprintf(text, sizeof text, "%s %d,%d,%d,%d b%d,%d c%d,%d,%d", cell.c_str(), x1, y1, x2, y2, blend, alpha,
                    r, g, b);
    } else if (std::sscanf(line.c_str(), "DrawImageRotated %d %d %*d %*d %lf", &x1, &y1, &scale) == 3) {
      std::snprintf(text, sizeof text, "%s rotated %d,%d %.4f b%d,%d c%d,%d,%d", cell.c_str(), x1, y1, scale, blend,
                    alpha, r, g, b);
    } else {
      continue;
    }
    draws.push_back(text);
  }
  return draws;
}

// A plain prefix match, so a cell that ends in a digit also takes longer numbers: "slot=3" matches
// "slot=34 ..." too.
std::vector<std::string> DrawsOf(const std::vector<std::string>& draws, const std::string& cell) {
  std::vector<std::string> out;
  for (const std::string& d : draws)
    if (d.rfind(cell, 0) == 0) out.push_back(d);
  return out;
}
