// The line drawer shared by the orbit types and the 3D transform: every pixel of the digital
// straight line between two points, both ends included, goes to the current plot routine.
#pragma once

namespace engine {

// Steps one pixel at a time along the longer axis; the other coordinate follows the error term.
// Each pixel goes to calc.plot (which clips to the image).
void draw_line(int x1, int y1, int x2, int y2, int colour);

}  // namespace engine
