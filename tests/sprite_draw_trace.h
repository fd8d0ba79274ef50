// The sprite draws of one call read back from the kit's trace, in a short
// form the drawing tests compare against.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The draws of a call, each as "<selection> x1,y1,x2,y2 b<blend>,<alpha>
// c<r>,<g>,<b>" (stretched) or "<selection> rotated x,y scale b.. c.."
// (centred), the selection being the slot and source rectangle. The kit's
// trace must be on.
std::vector<std::string> SpriteDraws(const std::function<void()>& call);
// The draws whose selection starts with `cell`.
std::vector<std::string> DrawsOf(const std::vector<std::string>& draws, const std::string& cell);
