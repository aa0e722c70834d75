// Reading the hidden depth back out of a stereogram: along each row, the separation at which
// the dots repeat. Shared by the stereogram tests and the batch tests.
#pragma once

#include <functional>
#include <vector>

namespace test_support {

// One decoded link: the left column, the row and the separation at which seven dots in a
// row repeat (a chance repeat of seven random dots of 256 colours does not happen).
struct DecodedLink {
    int left, row, separation;
};

// pixel(x, y) gives the colour; separations from lo to hi are tried, the smallest first, on
// every row_step-th row.
inline std::vector<DecodedLink> decode_stereogram(int width, int height, int lo, int hi,
                                                  const std::function<int(int, int)>& pixel, int row_step = 1) {
    std::vector<DecodedLink> links;
    for (int y = 0; y < height; y += row_step)
        for (int x = 3; x + hi + 3 < width; x++)
            for (int s = lo; s <= hi; s++) {
                bool repeat = true;
                for (int k = -3; k <= 3 && repeat; k++) repeat = pixel(x + k, y) == pixel(x + k + s, y);
                if (repeat) {
                    links.push_back({x, y, s});
                    break;
                }
            }
    return links;
}

}  // namespace test_support
