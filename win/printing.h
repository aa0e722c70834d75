// Printing the displayed image: the size it takes on the page, the abort dialog's placement
// and the abort flag. The print dialog and the printer itself are the window binding's.
#pragma once

namespace win {

struct PrintSize {
    int width = 0, height = 0;   // device pixels, from the page's top-left corner
};

// The image keeps its proportions and fills the printable page in one direction:
// r = (page height / page width) x (image width / image height) in single precision; r > 1
// fills the width, r < 1 the height, r = 1 the whole page. Fractions are dropped.
PrintSize print_size(int page_width, int page_height, int image_width, int image_height);

struct Point {
    int x = 0, y = 0;
};

// Where a dialog of the given size goes (screen coordinates): centred on the main window's
// client area (centre given) plus (dx, dy), pushed back onto a screen of the given size.
Point centre_on_main_window(Point client_centre, int dialog_width, int dialog_height, int dx, int dy,
                            int screen_width, int screen_height);

// Printing in progress: set by the abort dialog's Cancel, read between bands.
struct Printing {
    bool print_aborted = false;
    bool active = false;
};
extern Printing printing;

}  // namespace win
