// The status box "ShowStatus" and the About box "AboutBox": the lines they show.
#pragma once

#include <string>
#include <vector>

namespace win {

// Lines 341..349 of the status box: the type and its state, up to four parameters, the corners.
constexpr int STATUS_LINES = 9;
std::vector<std::string> status_lines();

// The About box's lines, top to bottom.
std::vector<std::string> about_lines();

}  // namespace win
